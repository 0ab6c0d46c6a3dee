#pragma once

#include <QComboBox>

// A drop-down list with editable text whose selection always follows the text it shows: text
// that names an entry selects that entry, any other text, none included, selects nothing. A
// plain editable list keeps its last selection under whatever is typed over it, so what it
// shows and what it holds would differ.
//
// Screen readers choose an entry by selecting it in the list while the list is closed; that
// choice is the list's selection too, and the entries report the selection as selected, but
// report themselves on screen, and the one under the cursor focused, only while open. They
// also see the list called by its caption whatever it holds (the toolkit would call it by its
// text, so two lists showing "1100" would sound alike), its edit line called by the same
// caption, and one action per entry that chooses it, open or closed.
class TComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TComboBox(QWidget *parent);

    // What screen readers call the list and its edit line.
    void setCaption(const QString &caption);
    // The accessible action that chooses the entry: "Choose 1100".
    static QString chooseAction(const QString &entry);

    void hidePopup() override;

private:
    void selectByText(const QString &text);
    void selectFromView();
    void showSelectionInView(int index);
};
