#pragma once

#include <QTest>
#include <memory>

#include "app/form1.h"

inline const QString kTestPathname1 = QStringLiteral("/home/ann/projects");
inline const QString kTestTitle = QStringLiteral("Velmora");

// The main window as the program opens it: shown and active.
inline std::unique_ptr<TForm1> openForm(const QString &pathname1 = kTestPathname1)
{
    auto form = std::make_unique<TForm1>(pathname1, kTestTitle);
    form->show();
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("the main window did not become active");
    return form;
}

template <class T = QWidget>
T *control(const TForm1 &form, const char *name)
{
    return form.findChild<T *>(QString::fromLatin1(name));
}

// A dialog the window would have shown; recordDialogs collects them instead of showing them.
struct ShownDialog {
    QString caption;
    QString text;
};

inline void recordDialogs(TForm1 &form, QList<ShownDialog> &shown)
{
    form.errorDialog().setShow([&shown](QWidget *, const QString &caption, const QString &text) {
        shown.append({caption, text});
    });
}
