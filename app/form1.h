#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/errordialog.h"
#include "helpviewer/helpviewer.h"
#include "calc/actions.h"
#include "calc/fields.h"
#include "calc/modulevariables.h"
#include "calc/panels.h"

class ChipMenu;
class Hints;
class TResizeKit;

// The main window: six calculator panels on a teal client area, the Help menu, and the one
// place where a failed action is reported. Actions read and write its fields by object name.
class TForm1 : public QMainWindow, public calc::Fields {
    Q_OBJECT

public:
    using HelpViewerFactory = std::function<std::unique_ptr<HelpViewer>()>;

    // Pathname1 is the directory that was current at start-up; applicationTitle captions the
    // error dialog; the fields start with the regional settings' separators.
    TForm1(QString Pathname1, QString applicationTitle);
    TForm1(QString Pathname1, QString applicationTitle, calc::TFormatSettings formatSettings);
    ~TForm1() override;

    std::u16string text(std::string_view name) const override;
    int itemIndex(std::string_view name) const override;
    void setText(std::string_view name, const std::u16string &text) override;
    const calc::TFormatSettings &formatSettings() const override { return FormatSettings; }

    // The separators the actions read and write with: the user's regional settings, read
    // again when they change.
    calc::TFormatSettings FormatSettings;

    const QString &Pathname1() const { return m_pathname1; }
    const calc::ModuleVariables &moduleVariables() const { return m_vars; }
    QWidget *clientArea() const { return m_client; }
    ErrorDialog &errorDialog() { return m_errorDialog; }
    ChipMenu &chipMenu() { return *m_chipMenu; }

    // The help viewer is made on the first help request, so start-up creates nothing for it;
    // with no factory, a help request does nothing.
    void setHelpViewerFactory(HelpViewerFactory factory) { m_helpViewerFactory = std::move(factory); }
    // Pathname1 and the file name joined as they are: started in "/" this is "//velmora.chm".
    QString helpFilePath() const;
    // Where Help looks when the start-up folder holds no help file, in order.
    void setHelpFallbacks(QStringList files) { m_helpFallbacks = std::move(files); }
    // Every place Help looks, in order: helpFilePath() first, then the fallbacks.
    QStringList helpFilePlaces() const;

    // Opens the help file's default page.
    void Gethelp();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createClientArea();
    void createPanel(const calc::PanelDef &def);
    QWidget *createControl(const calc::ControlDef &def, QWidget *panel);
    void createMenu();
    void setFocusOrder();
    void runAction(const calc::ActionDef &action);
    void followDecimalSeparator(char16_t previousSeparator);
    QWidget *field(std::string_view name) const;

    calc::ModuleVariables m_vars;
    const QString m_pathname1;
    ErrorDialog m_errorDialog;
    QWidget *m_client = nullptr;
    TResizeKit *m_resizeKit = nullptr;
    Hints *m_hints = nullptr;
    ChipMenu *m_chipMenu = nullptr;
    QWidget *m_helpClickField = nullptr;
    bool m_helpClickPressed = false;
    std::map<std::string, QWidget *, std::less<>> m_fields;
    QStringList m_helpFallbacks;
    HelpViewerFactory m_helpViewerFactory;
    std::unique_ptr<HelpViewer> m_helpViewer;
};
