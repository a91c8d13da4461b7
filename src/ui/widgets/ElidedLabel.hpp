#pragma once

#include <QLabel>

namespace skorvin::ui {

// A one-line label that, narrower than its text, ends the text with "…" instead of cutting it:
// a number cut short ("满分值：4" of 40) would read as another number.
class ElidedLabel final : public QLabel {
public:
    using QLabel::QLabel;
    // The text as it is drawn at the label's width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace skorvin::ui
