/*
 * Paints the label's text elided at the right to its contents width, the same string shownText
 * returns to callers.
 */
#include "ui/widgets/ElidedLabel.hpp"

#include <QPainter>

namespace skorvin::ui {

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawText(contentsRect(), static_cast<int>(alignment()), shownText());
}

} // namespace skorvin::ui
