#include "app/form1.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>

#include "app/actionbutton.h"
#include "app/chipmenu.h"
#include "app/hints.h"
#include "calc/actionrun.h"
#include "calc/windowlook.h"
#include "controls/combobox.h"
#include "controls/label.h"
#include "controls/labelededit.h"
#include "controls/panel.h"
#include "controls/resizekit.h"
#include "qtbridge/regionalsettings.h"
#include "qtbridge/texts.h"

namespace {

const QString kHelpFileName = QStringLiteral("velmora.chm");
// The resizing kit's lengths are pixels at the resolution the panel tables were drawn at.
static_assert(TResizeKit::kDesignDpi == calc::kDesignDpi);

QColor toQColor(const calc::Rgb &color)
{
    return QColor(color.red, color.green, color.blue);
}

// The field whose mouse click opens the help, as the menu item does.
constexpr std::string_view kHelpClickField = "Edit4";

QRect toQRect(const calc::Rect &rect)
{
    return QRect(rect.left, rect.top, rect.width, rect.height);
}

QFont windowFont(int pixels)
{
    QFont font(toQString(calc::kWindowFontFamily));
    font.setPixelSize(pixels);
    return font;
}

} // namespace

TForm1::TForm1(QString Pathname1, QString applicationTitle)
    : TForm1(std::move(Pathname1), std::move(applicationTitle), systemFormatSettings())
{
}

TForm1::TForm1(QString Pathname1, QString applicationTitle, calc::TFormatSettings formatSettings)
    : FormatSettings(formatSettings), m_pathname1(std::move(Pathname1)), m_errorDialog(std::move(applicationTitle))
{
    setWindowTitle(toQString(calc::kWindowCaption));
    createMenu();
    createClientArea();
    m_resizeKit = new TResizeKit(this, m_client, QSize(calc::kDesignClientWidth, calc::kDesignClientHeight));
    m_hints = new Hints(this);
    for (const calc::PanelDef &panel : calc::panels())
        createPanel(panel);
    setFocusOrder();
    resize(calc::kDesignClientWidth, calc::kDesignClientHeight + menuBar()->sizeHint().height());

    auto *first = static_cast<QLineEdit *>(field("Edit2"));
    first->setFocus();
    first->selectAll();
}

TForm1::~TForm1() = default;

void TForm1::createClientArea()
{
    m_client = new QWidget(this);
    m_client->setAutoFillBackground(true);
    QPalette palette = m_client->palette();
    palette.setColor(QPalette::Window, toQColor(calc::kClientAreaColor));
    m_client->setPalette(palette);
    m_client->setFont(windowFont(TResizeKit::pixelsForPoints(calc::kWindowFontPoints)));
    m_client->resize(calc::kDesignClientWidth, calc::kDesignClientHeight);
    setCentralWidget(m_client);
}

void TForm1::createMenu()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));
    menuBar()->setNativeMenuBar(false);
    QAction *help = menuBar()->addAction(tr("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    connect(help, &QAction::triggered, this, [this] { m_errorDialog.run(this, [this] { Gethelp(); }); });
    m_chipMenu = new ChipMenu(this, *this, menuBar());
}

void TForm1::createPanel(const calc::PanelDef &def)
{
    auto *panel = new TPanel(m_client);
    panel->setObjectName(toQString(def.name));
    // Screen readers announce a field within its panel's title.
    panel->setAccessibleName(toQString(def.title.caption));
    panel->setColor(toQColor(calc::kPanelColor));
    panel->setGeometry(toQRect(def.rect));
    m_resizeKit->addControl(panel);

    auto *title = new TLabel(toQString(def.title.caption), panel);
    title->setObjectName(toQString(def.title.name));
    title->setFont(windowFont(def.title.pixelHeight));
    title->setGeometry(toQRect(def.title.rect));
    m_resizeKit->addControl(title);

    for (const calc::ControlDef &control : def.controls) {
        QWidget *widget = createControl(control, panel);
        widget->setObjectName(toQString(control.name));
        widget->setGeometry(toQRect(control.rect));
        widget->setEnabled(control.enabled);
        m_resizeKit->addControl(widget);
        if (!control.hint.empty())
            m_hints->add(widget, toQString(control.hint));
    }
}

QWidget *TForm1::createControl(const calc::ControlDef &def, QWidget *panel)
{
    using Kind = calc::ControlKind;
    const QString text = toQString(calc::startText(def, FormatSettings.DecimalSeparator));
    switch (def.kind) {
    case Kind::Label: {
        auto *label = new TLabel(text, panel);
        // Screen readers name the field after this label (labelled-by), whatever it holds.
        if (!def.describes.empty())
            label->setBuddy(field(def.describes));
        return label;
    }
    case Kind::Button: {
        QPushButton *button = createActionButton(text, panel);
        // An action that does not exist yet leaves its button without one, rather than pretend.
        if (const calc::ActionDef *action = calc::findAction(def.action))
            connect(button, &QPushButton::clicked, this, [this, action] { runAction(*action); });
        return button;
    }
    case Kind::ComboBox: {
        auto *combo = new TComboBox(panel);
        for (std::u16string_view item : def.items)
            combo->addItem(toQString(item));
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
        combo->setCaption(toQString(calc::fieldCaption(def.name)));
        m_fields.emplace(def.name, combo);
        return combo;
    }
    case Kind::LabeledEdit: {
        auto *edit = new TLabeledEdit(toQString(def.caption), panel);
        edit->setLabelSpacing(calc::kLabeledEditCaptionGap);
        edit->setLabelSize(QSize(def.captionWidth, def.captionHeight));
        edit->setText(text);
        edit->setAccessibleName(toQString(def.caption));
        if (!def.captionHint.empty()) {
            m_hints->add(edit->editLabel(), toQString(def.captionHint));
            edit->setAccessibleDescription(toQString(def.captionHint));
        }
        m_fields.emplace(def.name, edit);
        return edit;
    }
    case Kind::Edit:
        break;
    }
    auto *edit = new QLineEdit(text, panel);
    edit->setAccessibleName(toQString(calc::fieldCaption(def.name)));
    if (def.name == kHelpClickField) {
        m_helpClickField = edit;
        edit->installEventFilter(this);
    }
    m_fields.emplace(def.name, edit);
    return edit;
}

void TForm1::setFocusOrder()
{
    QWidget *previous = nullptr;
    for (const calc::PanelDef &panel : calc::panels())
        for (const calc::ControlDef &control : panel.controls) {
            if (control.kind == calc::ControlKind::Label)
                continue;
            QWidget *widget = m_client->findChild<QWidget *>(toQString(control.name));
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
}

QWidget *TForm1::field(std::string_view name) const
{
    const auto found = m_fields.find(name);
    if (found == m_fields.end())
        qFatal("TForm1 has no field named %.*s", int(name.size()), name.data());
    return found->second;
}

std::u16string TForm1::text(std::string_view name) const
{
    QWidget *widget = field(name);
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return toUtf16(combo->currentText());
    return toUtf16(static_cast<QLineEdit *>(widget)->text());
}

int TForm1::itemIndex(std::string_view name) const
{
    auto *combo = qobject_cast<QComboBox *>(field(name));
    return combo ? combo->currentIndex() : -1;
}

void TForm1::setText(std::string_view name, const std::u16string &text)
{
    QWidget *widget = field(name);
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        combo->setEditText(toQString(text));
        return;
    }
    // A written field shows its text from the first character, as a fresh one does: a long
    // number scrolled to its end would read as another number.
    auto *edit = static_cast<QLineEdit *>(widget);
    edit->setText(toQString(text));
    edit->setCursorPosition(0);
}

void TForm1::runAction(const calc::ActionDef &action)
{
    if (const auto failure = calc::runAction(action, *this, m_vars))
        m_errorDialog.show(this, toQString(failure->text));
}

QString TForm1::helpFilePath() const
{
    return m_pathname1 + QDir::separator() + kHelpFileName;
}

QStringList TForm1::helpFilePlaces() const
{
    return QStringList{helpFilePath()} + m_helpFallbacks;
}

void TForm1::Gethelp()
{
    if (!m_helpViewer && m_helpViewerFactory)
        m_helpViewer = m_helpViewerFactory();
    if (m_helpViewer)
        m_helpViewer->showHelp(helpFilePlaces());
}

void TForm1::changeEvent(QEvent *event)
{
    // The user's regional settings changed: later actions use the new separators.
    if (event->type() == QEvent::LocaleChange) {
        const char16_t previousSeparator = FormatSettings.DecimalSeparator;
        FormatSettings = systemFormatSettings();
        followDecimalSeparator(previousSeparator);
    }
    QMainWindow::changeEvent(event);
}

// A field that still shows its start text as the old separator wrote it shows it with the
// new one; a field the user has typed into keeps what they typed.
void TForm1::followDecimalSeparator(char16_t previousSeparator)
{
    const char16_t separator = FormatSettings.DecimalSeparator;
    for (const calc::PanelDef &panel : calc::panels())
        for (const calc::ControlDef &control : panel.controls) {
            const std::u16string shown = calc::startText(control, previousSeparator);
            const std::u16string wanted = calc::startText(control, separator);
            if (shown != wanted && text(control.name) == shown)
                setText(control.name, wanted);
        }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (m_helpViewer)
        m_helpViewer->closeAll();
    event->accept();
    QCoreApplication::quit();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // A click is a press and a release inside the field. The second press of a double click
    // arrives as a double click of its own and starts no click, so a double click asks once.
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (watched == m_helpClickField && (press || event->type() == QEvent::MouseButtonRelease)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            const bool clicked = !press && m_helpClickPressed
                              && m_helpClickField->rect().contains(mouse->position().toPoint());
            m_helpClickPressed = press;
            if (clicked)
                m_errorDialog.run(this, [this] { Gethelp(); });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
