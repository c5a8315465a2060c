// A bevel: an etched line or a sunken or raised box in the button shadow and highlight colours.
#pragma once

#include <QWidget>

namespace tk {

class TBevel : public QWidget {
    Q_OBJECT
    // "bsBox" or "bsTopLine", as the window description names them.
    Q_PROPERTY(QString Shape READ ShapeName WRITE SetShapeName)
    Q_PROPERTY(bool Lowered READ Lowered WRITE SetLowered)

  public:
    enum Shape { bsBox, bsTopLine };
    Q_ENUM(Shape)

    explicit TBevel(QWidget* parent = nullptr);

    void SetBevelShape(Shape shape);
    QString ShapeName() const;
    void SetShapeName(const QString& name);
    bool Lowered() const { return lowered_; }
    void SetLowered(bool lowered);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Shape shape_ = bsBox;
    bool lowered_ = true;
};

} // namespace tk
