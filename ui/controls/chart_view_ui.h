#pragma once
// A chart of named values: a pie, or bars ("histpgram") standing on the
// bottom edge with an optional pillar picture and a shadow strip under them,
// named below in the widget's own font.
#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <vector>

namespace r88::ui {

class CChartViewUI : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString view READ View WRITE SetView)
    Q_PROPERTY(QString shadowimage READ ShadowImage WRITE SetShadowImage)
    Q_PROPERTY(int shadowimageheight MEMBER shadowHeight_)
    Q_PROPERTY(QString pillarimage READ PillarImage WRITE SetPillarImage)
    Q_PROPERTY(int pillarimagewidth MEMBER pillarWidth_)
    Q_PROPERTY(bool showhtml MEMBER showHtml_)
    Q_PROPERTY(bool showtext MEMBER showText_)
public:
    enum class Kind { Pie, Bars };
    struct Item {
        QString name;
        double value = 0;
    };

    explicit CChartViewUI(QWidget* parent = nullptr);

    void AddItem(const QString& name, double value);
    void RemoveAll();
    const std::vector<Item>& Items() const { return items_; }

    // "pie" or "histpgram"; anything else keeps the kind.
    QString View() const { return kind_ == Kind::Pie ? QStringLiteral("pie") : QStringLiteral("histpgram"); }
    void SetView(const QString& view);
    Kind ViewKind() const { return kind_; }

    QString ShadowImage() const { return shadowImage_; }
    void SetShadowImage(const QString& path);
    QString PillarImage() const { return pillarImage_; }
    void SetPillarImage(const QString& path);

    // The colour of item i's slice or bar.
    static QColor ItemColour(std::size_t i);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void PaintPie(class QPainter& p, double total);
    void PaintBars(class QPainter& p, double largest);

    std::vector<Item> items_;
    Kind kind_ = Kind::Pie;
    QString shadowImage_, pillarImage_;
    QPixmap shadowPixmap_, pillarPixmap_;
    int shadowHeight_ = 0;
    int pillarWidth_ = 24;
    bool showHtml_ = false;
    bool showText_ = true;
};

}  // namespace r88::ui
