/*
 * Holds named values, with negatives raised to zero, and paints them as a pie or as bars. Each
 * setter stores its input and schedules a repaint. paintEvent picks the kind and works out the
 * pie's total or the largest bar, and draws nothing when that is zero. Picture paths are kept for
 * the property reads, and their pixmaps are loaded once when set, not on each paint.
 */
#include "ui/controls/chart_view_ui.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <numeric>

#include "ui/controls/skin_pixmap.h"
#include "ui/dpi.h"

namespace r88::ui {

CChartViewUI::CChartViewUI(QWidget* parent) : QWidget(parent) {}

// Each call adds one more slice or bar, in call order, even when the name repeats.
void CChartViewUI::AddItem(const QString& name, double value) {
    // Negative values have no share of a pie or height of a bar.
    items_.push_back({name, std::max(0.0, value)});
    update();
}

void CChartViewUI::RemoveAll() {
    items_.clear();
    update();
}

// An unknown view string leaves kind_ as it was, but a repaint is still scheduled.
void CChartViewUI::SetView(const QString& view) {
    if (view.compare(QLatin1String("pie"), Qt::CaseInsensitive) == 0)
        kind_ = Kind::Pie;
    else if (view.compare(QLatin1String("histpgram"), Qt::CaseInsensitive) == 0)
        kind_ = Kind::Bars;
    update();
}

void CChartViewUI::SetShadowImage(const QString& path) {
    shadowImage_ = path;
    shadowPixmap_ = SkinPixmap(path);
    update();
}

void CChartViewUI::SetPillarImage(const QString& path) {
    pillarImage_ = path;
    pillarPixmap_ = SkinPixmap(path);
    update();
}

// Colours repeat every six items, so item 6 is drawn like item 0.
QColor CChartViewUI::ItemColour(std::size_t i) {
    static const std::array<QColor, 6> kColours = {QColor(0xe0, 0x1e, 0x37), QColor(0x2f, 0x80, 0xed),
                                                   QColor(0x27, 0xae, 0x60), QColor(0xf2, 0x99, 0x4a),
                                                   QColor(0x9b, 0x51, 0xe0), QColor(0x56, 0xcc, 0xf2)};
    return kColours[i % kColours.size()];
}

void CChartViewUI::paintEvent(QPaintEvent*) {
    // Returning here on an empty list is what lets PaintBars divide by the item count and
    // dereference max_element.
    if (items_.empty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (kind_ == Kind::Pie) {
        const double total = std::accumulate(items_.begin(), items_.end(), 0.0,
                                             [](double s, const Item& i) { return s + i.value; });
        // Every value is clamped to zero or more, so a total of zero means there is nothing to
        // share out.
        if (total > 0) PaintPie(p, total);
    } else {
        const auto largest = std::max_element(items_.begin(), items_.end(),
                                              [](const Item& a, const Item& b) { return a.value < b.value; });
        if (largest->value > 0) PaintBars(p, largest->value);
    }
}

void CChartViewUI::PaintPie(QPainter& p, double total) {
    // The pie is the largest circle that fits, centred on the shorter side.
    const int side = std::min(width(), height());
    const QRect circle((width() - side) / 2, (height() - side) / 2, side, side);
    // Slices run clockwise from twelve o'clock; Qt counts anticlockwise in 1/16 degree.
    int start = 90 * 16;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // A negative span turns clockwise. For example, a value of 1 out of a total of 4 gives
        // -1440, a quarter turn, and the next slice starts where this one ended.
        const int span = static_cast<int>(-items_[i].value / total * 360.0 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(ItemColour(i));
        p.drawPie(circle, start, span);
        start += span;
    }
}

void CChartViewUI::PaintBars(QPainter& p, double largest) {
    const int shadow = shadowPixmap_.isNull() ? 0 : CToolkitDpi::Scale(shadowHeight_);
    const int textHeight = showText_ ? fontMetrics().height() : 0;
    // The floor is the baseline the bars stand on, above the shadow strip and the text row. For
    // example, a height of 240 with a 16-pixel shadow and a 24-pixel text row gives 200.
    const int floor = height() - shadow - textHeight;
    // Each item gets an equal slot across the width, and the bar is centred in it, no wider than
    // the slot.
    const int slot = width() / static_cast<int>(items_.size());
    const int barWidth = std::min(slot, CToolkitDpi::Scale(pillarWidth_));
    if (shadow > 0) p.drawPixmap(QRect(0, floor, width(), shadow), shadowPixmap_);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // Bars scale against the largest value, so the largest reaches the top. For example, 5
        // against 10 with a floor of 200 is 100 pixels high.
        const int h = static_cast<int>(items_[i].value / largest * floor);
        const QRect bar(static_cast<int>(i) * slot + (slot - barWidth) / 2, floor - h, barWidth, h);
        if (!pillarPixmap_.isNull())
            p.drawPixmap(bar, pillarPixmap_);
        else
            p.fillRect(bar, ItemColour(i));
        if (showText_)
            p.drawText(QRect(static_cast<int>(i) * slot, height() - textHeight, slot, textHeight),
                       Qt::AlignCenter, items_[i].name);
    }
}

}  // namespace r88::ui
