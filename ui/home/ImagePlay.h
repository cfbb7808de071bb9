#pragma once

// The home page's banner carousel (814 x 201).
//
// At construction it reads the "Picture" folder of the user folder once: its files sorted by
// name without regard to case, the first ".ini" or ".txt" file the link file (section
// "ClickLink": a picture's base name to the address opened when the picture is pressed), every
// other file that loads as a picture a banner picture. With fewer than two pictures the
// built-in banner stays, without dots, buttons or clicks. With more, one dot per picture (ten
// at most) at y 172 and the previous and next buttons choose the picture shown; ".gif" and
// ".Gif" files play as animations.
//
// The link file is the user's to write, so its addresses are opened only when they are web
// addresses (ExternalLink); anything else is logged and ignored. Pictures past the tenth are
// reached with the next button and shown with no dot checked.

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QButtonGroup;
class QLabel;
class QMovie;
class QPushButton;
class QRadioButton;
class QSettings;

class ImagePlay : public QWidget {
    Q_OBJECT

public:
    struct Form {
        QWidget* ImagePlaywidget;
        QLabel* label_scroll;
        QPushButton* ImagePlayNextBtn;
        QPushButton* ImagePlayPreViewBtn;
    };

    static constexpr int kMaxDots = 10;
    static constexpr int kDotY = 172;
    static constexpr int kDotSize = 10;
    static constexpr int kDotStep = 18;
    static constexpr const char* kBuiltInBanner = ":/image/Res/banner.png";

    explicit ImagePlay(QWidget* parent);
    ~ImagePlay() override;

    const Form& GetForm() const { return *ui; }
    const QStringList& PicturePaths() const { return m_Pictures; }
    int PictureCount() const { return int(m_Pictures.size()); }
    int CurrentIndex() const { return m_nCurrent; }
    const QList<QRadioButton*>& Dots() const { return m_Dots; }
    // The animation shown, or null while a still picture (or the built-in banner) shows.
    QMovie* Movie() const { return m_pMovie; }

    // Whether the path plays as an animation: it ends in ".gif" or ".Gif" (exactly).
    static bool IsAnimated(const QString& path);
    // The key of a picture in the link file: its file name without its extension (a name
    // whose only "." is its first character stays whole).
    static QString LinkName(const QString& path);
    // The x of the first of count dots on a carousel width wide.
    static int FirstDotX(int count, int width);

public slots:
    void on_ImagePlayNextBtn_clicked();
    void on_ImagePlayPreViewBtn_clicked();
    void on_RadioBtnToggled(int id, bool checked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadPictureFolder(const QString& folder);
    void MakeDots();
    // Shows picture index: its dot checked when it has one, else no dot checked.
    void GoTo(int index);
    void ShowPicture(int index);
    void OpenLinkOfCurrentPicture();

    std::unique_ptr<Form> ui;
    QList<QRadioButton*> m_Dots;
    QButtonGroup* m_pGroup = nullptr;
    std::unique_ptr<QSettings> m_pLinkSettings;
    QStringList m_Pictures;
    int m_nCurrent = 0;
    QMovie* m_pMovie = nullptr;
};
