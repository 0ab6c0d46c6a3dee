#pragma once

#include <QFont>
#include <QLineEdit>
#include <QPointer>
#include <QSize>

class QLabel;

// An edit field with its caption in a label of its own, left-aligned with the field and
// standing labelSpacing pixels above it. The label sizes itself to its text and font, and
// follows the field wherever the field is moved or resized. Given a design size, the label
// keeps that size, in proportion to its font, wherever its text fits in it: a toolkit's
// text is often shorter than the caption cell a layout was measured with, and the caption's
// top is measured from its height.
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
    // The caption's size at the label's present font; an empty size: the text's own size.
    void setLabelSize(QSize designSize);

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
    QSize m_textSize;
    QFont m_measuredFont;
    QString m_measuredText;
    QSize m_labelDesignSize;
    qreal m_labelDesignFontHeight = 0;
};
