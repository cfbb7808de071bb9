#pragma once

// One row of the remote page's dial summary: the swatch of the mode's ring colour, the mode's
// name and its ring function. The page shows four, one per dial mode in the order of the
// modes, and opens the dial dialog on the mode of a clicked row. A hover sends the row's
// colour text (the page lights the ring picture in it) unless the mode is disabled.

#include <QString>
#include <memory>
#include <QWidget>

class FixLengTextLabel;
class QLabel;

class RemoteDialClickSeqWidget : public QWidget {
    Q_OBJECT

public:
    struct Form {
        QWidget* RemoteSeModeWidget2;
        QWidget* RemoteSeModeWidget;
        QLabel* RemoteSeModeLabel0;
        QLabel* RemoteSeModeLabel01;
        FixLengTextLabel* RemoteSeModeLabel1;
        FixLengTextLabel* RemoteSeModeLabel2;
    };

    RemoteDialClickSeqWidget(int modeNumber, QWidget* parent = nullptr);
    ~RemoteDialClickSeqWidget() override;

    const Form& GetForm() const { return *ui; }

    // The mode the row stands for (1 to 4).
    void SetModeNumber(int modeNumber);
    int ModeNumber() const { return m_iModeNumber; }
    // A style sheet fragment ("border:2px solid #FF00AA;"): the swatch's style, except that
    // white is drawn as a grey-bordered white gradient; the hover sends the text as given. A
    // text without a "#" colour changes nothing.
    void SetColor(const QString& colourText);
    QString ColorText() const { return m_strColor; }
    // The mode's name; an empty one shows "Mode n" (its language text).
    void SetModeName(const QString& name);
    void SetFunctionText(const QString& text);
    void SetModeEnabled(bool enabled);
    bool ModeEnabled() const { return m_bEnabled; }
    bool Hovered() const { return m_bHover; }

signals:
    void DialSeqWidgetHover(QString color);
    void DialSeqWidgetLeave();
    void DialSeqWidgetMousePress(int modeNumber);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetHighlight(bool on);

    std::unique_ptr<Form> ui;
    int m_iModeNumber;
    QString m_strColor;
    bool m_bEnabled = true;
    bool m_bHover = false;
};
