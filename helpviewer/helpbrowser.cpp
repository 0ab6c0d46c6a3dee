#include "helpviewer/helpbrowser.h"

#include <QAccessible>
#include <QDesktopServices>

namespace {

const QString kPageScheme = QStringLiteral("chm");

// Links that leave the help file and are safe to hand to the desktop. Anything else (file:,
// javascript:, links into other help files) could run or reveal something; it is ignored.
bool isOutsideLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("mailto");
}

} // namespace

HelpBrowser::HelpBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::followLink);
}

HelpBrowser::~HelpBrowser() = default;

QUrl HelpBrowser::pageUrl(const std::string &page)
{
    const QString text = QString::fromStdString(page);
    const qsizetype hash = text.indexOf(u'#');
    QUrl url;
    url.setScheme(kPageScheme);
    url.setPath(text.left(hash), QUrl::DecodedMode);
    if (hash >= 0)
        url.setFragment(text.mid(hash + 1), QUrl::DecodedMode);
    return url;
}

bool HelpBrowser::showFile(ChmFile file)
{
    auto opened = std::make_unique<ChmFile>(std::move(file));
    const QUrl page = pageUrl(opened->defaultPage());
    if (opened->defaultPage().empty() || !opened->read(page.path().toStdString()))
        return false;
    m_file = std::move(opened);
    m_defaultPage = page;
    // Clearing first makes the page load again when the same file is shown anew.
    clear();
    setSource(m_defaultPage);
    clearHistory();
    return true;
}

void HelpBrowser::showMessage(const QString &html)
{
    m_file.reset();
    m_defaultPage.clear();
    setHtml(html);
    clearHistory();
}

void HelpBrowser::showDefaultPage()
{
    if (m_defaultPage.isValid())
        setSource(m_defaultPage);
}

bool HelpBrowser::focusNextPrevChild(bool next)
{
    if (!QTextBrowser::focusNextPrevChild(next))
        return false;
    // The toolkit selects the link it moves to without telling screen readers, which follow
    // the keyboard by the caret and read the selection. Past the last link there is no
    // selection: the focus moved on to another widget, which says so itself.
    const QTextCursor link = textCursor();
    if (link.hasSelection() && hasFocus()) {
        QAccessibleTextCursorEvent caret(this, link.position());
        QAccessible::updateAccessibility(&caret);
        QAccessibleTextSelectionEvent selection(this, link.selectionStart(), link.selectionEnd());
        QAccessible::updateAccessibility(&selection);
    }
    return true;
}

QVariant HelpBrowser::loadResource(int, const QUrl &name)
{
    const std::optional<QByteArray> bytes = readPage(name.isRelative() ? source().resolved(name) : name);
    return bytes ? QVariant(*bytes) : QVariant();
}

std::optional<QByteArray> HelpBrowser::readPage(const QUrl &url) const
{
    if (!m_file || url.scheme() != kPageScheme)
        return std::nullopt;
    const auto bytes = m_file->read(url.path().toStdString());
    if (!bytes)
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char *>(bytes->data()), qsizetype(bytes->size()));
}

void HelpBrowser::followLink(const QUrl &link)
{
    const QUrl url = source().resolved(link);
    if (url.scheme() == kPageScheme) {
        if (readPage(url))
            setSource(url);
        else
            emit missingPageClicked(url);
    } else if (isOutsideLink(url)) {
        QDesktopServices::openUrl(url);
    }
}
