#pragma once

// The file dialogs of the settings export and import: the platform's save and open dialogs,
// opened read-only. A test answers them instead (SetAnswerForTesting) with a file name, or an
// empty text for a cancelled dialog, and sees what was asked.

#include <QString>

#include <functional>

class QWidget;

class SettingsFileDialog {
public:
    enum class Kind { Save, Open };

    // What a dialog was asked to show.
    struct Request {
        Kind kind = Kind::Save;
        QString caption;
        QString path;     // start folder, or folder + "/" + proposed file name
        QString filter;
    };
    using Answer = std::function<QString(const Request&)>;

    // The chosen file's path; empty when the user cancelled.
    static QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& path,
                                   const QString& filter);
    static QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                   const QString& filter);

    // The folder the dialogs start in: the user's desktop folder, as the toolkit knows it,
    // when it is a folder; otherwise the home folder (never the working folder).
    static QString StartFolder();

    // Answers every later dialog with answer instead of opening it; an empty answer restores
    // the real dialogs.
    static void SetAnswerForTesting(Answer answer);
};
