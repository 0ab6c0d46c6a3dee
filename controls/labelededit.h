#pragma once

#include <QLineEdit>
#include <QPointer>

class QLabel;

// An edit field with its caption in a label of its own, left-aligned with the field and
// standing labelSpacing pixels above it. The label sizes itself to its text and font, and
// follows the field wherever the field is moved or resized.
class TLabeledEdit : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int kDefaultLabelSpacing = 3;

    // The caption label is created beside the field, in the same parent.
    TLabeledEdit(const QString &caption, QWidget *parent);
    ~TLabeledEdit() override;

    QLabel *editLabel() const;
    int labelSpacing() const { return m_labelSpacing; }
    void setLabelSpacing(int spacing);

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitLabel();
    void placeLabel();

    QPointer<QLabel> m_label;
    int m_labelSpacing = kDefaultLabelSpacing;
};
