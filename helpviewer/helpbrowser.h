#pragma once

#include "helpfile/chmfile.h"

#include <QTextBrowser>
#include <QUrl>

#include <memory>

// Shows the pages of one compiled HTML help file. Pages, images and stylesheets come from
// the file only: nothing is read from disk or the network, and nothing in a page is run.
// A link within the file is followed here; a web or mail link opens in the user's own
// browser or mail program, and only when the user clicks it.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT

public:
    explicit HelpBrowser(QWidget *parent = nullptr);
    ~HelpBrowser() override;

    // Takes over an open file and shows its default page; false, showing nothing new, when
    // that page cannot be read.
    bool showFile(ChmFile file);
    // Shows a text of the viewer's own instead of a page, and forgets any file.
    void showMessage(const QString &html);
    // Back to the default page of the file shown.
    void showDefaultPage();

    QVariant loadResource(int type, const QUrl &name) override;

    // chm:/pages/second.html#end for the page "/pages/second.html#end" inside the file.
    static QUrl pageUrl(const std::string &page);

signals:
    // A link to a page that the file does not hold.
    void missingPageClicked(const QUrl &url);

protected:
    // Tab and Shift+Tab move between the page's links.
    bool focusNextPrevChild(bool next) override;

private:
    void followLink(const QUrl &url);
    std::optional<QByteArray> readPage(const QUrl &url) const;

    std::unique_ptr<ChmFile> m_file;
    QUrl m_defaultPage;
};
