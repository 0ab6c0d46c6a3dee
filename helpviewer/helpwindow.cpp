#include "helpviewer/helpwindow.h"

#include "helpfile/chmfile.h"
#include "helpviewer/helpbrowser.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace {

QString problemText(ChmFile::Status status)
{
    switch (status) {
    case ChmFile::Status::NotFound:
        return HelpWindow::tr("The file does not exist.");
    case ChmFile::Status::NotAFile:
        return HelpWindow::tr("This is not a file.");
    case ChmFile::Status::Unreadable:
        return HelpWindow::tr("The file cannot be read.");
    case ChmFile::Status::TooLarge:
        return HelpWindow::tr("The file is too large to be a help file.");
    case ChmFile::Status::Empty:
        return HelpWindow::tr("The file is empty.");
    case ChmFile::Status::NotHelpFile:
        return HelpWindow::tr("The file is not a compiled HTML help file.");
    case ChmFile::Status::Damaged:
    case ChmFile::Status::Ok:
        break;
    }
    return HelpWindow::tr("The help file is damaged.");
}

} // namespace

HelpWindow::HelpWindow()
    : m_browser(new HelpBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_QuitOnClose, false);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setAccessibleName(tr("Help page"));
    setCentralWidget(m_browser);
    // Names for the parts a screen reader would otherwise announce by their kind alone.
    m_browser->verticalScrollBar()->setAccessibleName(tr("Page position"));
    m_browser->horizontalScrollBar()->setAccessibleName(tr("Page position across"));
    statusBar()->setAccessibleName(tr("Status"));
    if (auto *grip = statusBar()->findChild<QSizeGrip *>())
        grip->setAccessibleName(tr("Resize the window"));
    createToolBar();
    connect(m_browser, &QTextBrowser::highlighted, this,
            [this](const QUrl &url) { statusBar()->showMessage(url.toDisplayString()); });
    connect(m_browser, &HelpBrowser::missingPageClicked, this, [this](const QUrl &url) {
        statusBar()->showMessage(tr("The page %1 is not in this help file.").arg(url.path()));
    });
    resize(760, 560);
}

void HelpWindow::createToolBar()
{
    QToolBar *bar = addToolBar(tr("Navigation"));
    bar->setObjectName(QStringLiteral("HelpNavigation"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The toolbar's own check box, shown when the window is too narrow for every button; a
    // screen reader would otherwise announce it as a check box and nothing more.
    if (auto *more = bar->findChild<QAbstractButton *>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(tr("Show the hidden navigation buttons"));

    QAction *back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), tr("&Back"),
                                   m_browser, &QTextBrowser::backward);
    back->setObjectName(QStringLiteral("HelpBack"));
    back->setShortcut(QKeySequence::Back);
    back->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);

    QAction *forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), tr("&Forward"),
                                      m_browser, &QTextBrowser::forward);
    forward->setObjectName(QStringLiteral("HelpForward"));
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    m_contents = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), tr("&Contents"),
                                m_browser, &HelpBrowser::showDefaultPage);
    m_contents->setObjectName(QStringLiteral("HelpContents"));
}

void HelpWindow::showFile(const QStringList &places)
{
    statusBar()->clearMessage();
    for (const QString &path : places) {
        ChmFile file = ChmFile::load(QFile::encodeName(path).toStdString());
        if (file.status() == ChmFile::Status::NotFound)
            continue;
        if (!file.isOpen())
            return showProblem({path}, problemText(file.status()));
        const QString title = QString::fromStdString(file.title());
        if (file.defaultPage().empty())
            return showProblem({path}, tr("The help file holds no pages."));
        if (!m_browser->showFile(std::move(file)))
            return showProblem({path}, problemText(ChmFile::Status::Damaged));
        setWindowTitle(title.isEmpty() ? QFileInfo(path).fileName() : title);
        m_contents->setEnabled(true);
        return;
    }
    showProblem(places, places.size() == 1 ? problemText(ChmFile::Status::NotFound)
                                           : tr("None of these files exists."));
}

void HelpWindow::showProblem(const QStringList &paths, const QString &problem)
{
    setWindowTitle(tr("Help"));
    m_contents->setEnabled(false);
    // Each path exactly as given, every blank kept, so the user can find the file it names.
    QString pathLines;
    for (const QString &path : paths)
        pathLines += QStringLiteral("<p style=\"white-space: pre-wrap\">%1</p>").arg(path.toHtmlEscaped());
    m_browser->showMessage(QStringLiteral("<h3>%1</h3>%2<p>%3</p>")
                               .arg(tr("The help cannot be shown."), pathLines, problem.toHtmlEscaped()));
}
