// The yardstick for Velmora's start-up: a plain Qt window of the same client size, with a
// one-item menu bar and as many widgets of each kind as Velmora's window holds, and nothing
// else. The first paint probe's widget census shows whether the two still match.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRect>
#include <functional>
#include <vector>

namespace {

constexpr int kClientWidth = 714;
constexpr int kClientHeight = 584;
constexpr int kPanels = 6;
constexpr int kPanelColumns = 3;
// Velmora's window: 6 panel titles, 17 field captions and 9 labeled edits (a line edit with
// a label of its own), 13 plain line edits, 4 editable lists of 8 entries, 6 buttons.
constexpr int kLabels = 6 + 17;
constexpr int kLabeledEdits = 9;
constexpr int kLineEdits = 13;
constexpr int kComboBoxes = 4;
constexpr int kComboBoxItems = 8;
constexpr int kButtons = 6;

constexpr int kCellWidth = 110;
constexpr int kCellHeight = 40;
constexpr int kCellColumns = 2;
constexpr int kFieldHeight = 21;

// Makes the widget numbered `number` in a cell of the panel.
using MakeWidget = std::function<void(QWidget *panel, int number, const QRect &cell)>;

template <class Widget>
Widget *place(Widget *widget, const QRect &rect)
{
    widget->setGeometry(rect);
    return widget;
}

std::vector<MakeWidget> widgetsToMake()
{
    std::vector<MakeWidget> makers;
    auto repeat = [&makers](int count, const MakeWidget &make) { makers.insert(makers.end(), count, make); };
    repeat(kLabels, [](QWidget *panel, int n, const QRect &cell) {
        place(new QLabel(QStringLiteral("Label %1").arg(n), panel), cell.adjusted(0, 0, 0, -kFieldHeight));
    });
    repeat(kLabeledEdits, [](QWidget *panel, int n, const QRect &cell) {
        place(new QLabel(QStringLiteral("Caption %1").arg(n), panel), cell.adjusted(0, 0, 0, -kFieldHeight));
        place(new QLineEdit(QString::number(n), panel), cell.adjusted(0, cell.height() - kFieldHeight, 0, 0));
    });
    repeat(kLineEdits, [](QWidget *panel, int n, const QRect &cell) {
        place(new QLineEdit(QString::number(n), panel), cell.adjusted(0, cell.height() - kFieldHeight, 0, 0));
    });
    repeat(kComboBoxes, [](QWidget *panel, int, const QRect &cell) {
        auto *combo = place(new QComboBox(panel), cell.adjusted(0, cell.height() - kFieldHeight, 0, 0));
        combo->setEditable(true);
        for (int item = 0; item < kComboBoxItems; ++item)
            combo->addItem(QString::number(1 << item));
    });
    repeat(kButtons, [](QWidget *panel, int n, const QRect &cell) {
        place(new QPushButton(QStringLiteral("Button %1").arg(n), panel), cell.adjusted(0, cell.height() - 25, 0, 0));
    });
    return makers;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.menuBar()->addAction(QStringLiteral("&Help"));

    auto *client = new QWidget(&window);
    window.setCentralWidget(client);
    const int panelWidth = kClientWidth / kPanelColumns;
    const int panelHeight = kClientHeight / (kPanels / kPanelColumns);
    std::vector<QWidget *> panels;
    for (int p = 0; p < kPanels; ++p) {
        auto *panel = new QWidget(client);
        panel->setAutoFillBackground(true);
        panel->setGeometry((p % kPanelColumns) * panelWidth, (p / kPanelColumns) * panelHeight, panelWidth - 4,
                           panelHeight - 4);
        panels.push_back(panel);
    }

    // Widgets dealt to the panels in turn, each panel filling a grid of cells.
    const std::vector<MakeWidget> makers = widgetsToMake();
    for (int n = 0; n < int(makers.size()); ++n) {
        const int cell = n / kPanels;
        makers[n](panels[n % kPanels], n,
                  QRect(8 + (cell % kCellColumns) * kCellWidth, 8 + (cell / kCellColumns) * kCellHeight,
                        kCellWidth - 8, kCellHeight - 4));
    }

    window.resize(kClientWidth, kClientHeight + window.menuBar()->sizeHint().height());
    window.show();
    return application.exec();
}
