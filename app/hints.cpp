#include "app/hints.h"

#include <QHelpEvent>
#include <QProxyStyle>
#include <QToolTip>
#include <QWidget>

namespace {

class HintDelayStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return Hints::kShowAfterMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

Hints::Hints(QObject *parent) : QObject(parent) {}

void Hints::add(QWidget *control, const QString &hint)
{
    control->setToolTip(hint);
    control->installEventFilter(this);
}

QStyle *Hints::createStyle()
{
    return new HintDelayStyle;
}

bool Hints::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *control = static_cast<QWidget *>(watched);
        const auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), control->toolTip(), control, QRect(), kHideAfterMs);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
