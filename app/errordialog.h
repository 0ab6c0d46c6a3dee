#pragma once

#include <QString>
#include <functional>

class QWidget;

// The one place where a failed handler is reported. A calculator failure that leaves a
// handler ends that handler (nothing is undone) and its message is shown in a modal error box
// captioned with the application title; the program then goes on.
class ErrorDialog {
public:
    using Show = std::function<void(QWidget *parent, const QString &caption, const QString &text)>;

    explicit ErrorDialog(QString caption);

    // Runs one handler to its end, or to the step that fails.
    void run(QWidget *parent, const std::function<void()> &handler) const;
    // Reports a failure that its handler caught itself, as run does.
    void show(QWidget *parent, const QString &text) const { m_show(parent, m_caption, text); }

    // Tests see the dialog's caption and text here instead of a modal box.
    void setShow(Show show) { m_show = std::move(show); }

    // The error box, modal, with the text as plain text; afterwards its owner is active again
    // and the control that had the focus has it back.
    static void showMessageBox(QWidget *parent, const QString &caption, const QString &text);

private:
    QString m_caption;
    Show m_show = &ErrorDialog::showMessageBox;
};
