// app/fixed_layout/normalized_rect.h: frames and image crops of fixed-layout pages, held as
// fractions of their parent so that a layout survives any change of trim size.
#pragma once

#include <QJsonObject>

namespace brevadine::app {

// The four numbers and the one clamping rule shared by frames and crops.
struct NormalizedBox
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    // Width and height in 0.01..1, the origin such that the box stays in the unit square;
    // numbers that are not finite take the defaults (0 for the origin, 0.01 for the size).
    [[nodiscard]] NormalizedBox clamped() const;
    [[nodiscard]] QJsonObject toJson() const;   // keys "x", "y", "width", "height" in that order
    static NormalizedBox read(const QJsonObject &map, double sizeFallback);
    friend bool operator==(const NormalizedBox &, const NormalizedBox &) = default;
};

class NormalizedRect
{
public:
    constexpr NormalizedRect(double x, double y, double width, double height) : m_box{x, y, width, height} {} // no clamping
    static NormalizedRect fromJson(const QJsonObject &map);   // missing size reads as 0.01, then clamped

    [[nodiscard]] double x() const { return m_box.x; }
    [[nodiscard]] double y() const { return m_box.y; }
    [[nodiscard]] double width() const { return m_box.width; }
    [[nodiscard]] double height() const { return m_box.height; }

    [[nodiscard]] QJsonObject toJson() const { return m_box.toJson(); }
    [[nodiscard]] NormalizedRect clamp() const;
    // This rectangle, given relative to parent, in the space parent itself is given in.
    [[nodiscard]] NormalizedRect toParent(const NormalizedRect &parent) const;
    // The inverse: this rectangle, given in parent's outer space, relative to parent.
    [[nodiscard]] NormalizedRect fromParent(const NormalizedRect &parent) const;

    friend bool operator==(const NormalizedRect &, const NormalizedRect &) = default;

private:
    explicit NormalizedRect(const NormalizedBox &box) : m_box(box) {}
    NormalizedBox m_box;
};

// The visible part of a source image; the whole image is (0, 0, 1, 1). A distinct type, so that
// a crop never compares equal to a frame with the same numbers.
class NormalizedCrop
{
public:
    constexpr NormalizedCrop(double x, double y, double width, double height) : m_box{x, y, width, height} {}
    static NormalizedCrop fromJson(const QJsonObject &map);   // missing size reads as 1, then clamped

    [[nodiscard]] double x() const { return m_box.x; }
    [[nodiscard]] double y() const { return m_box.y; }
    [[nodiscard]] double width() const { return m_box.width; }
    [[nodiscard]] double height() const { return m_box.height; }

    [[nodiscard]] QJsonObject toJson() const { return m_box.toJson(); }
    [[nodiscard]] NormalizedCrop clamp() const;

    friend bool operator==(const NormalizedCrop &, const NormalizedCrop &) = default;

private:
    explicit NormalizedCrop(const NormalizedBox &box) : m_box(box) {}
    NormalizedBox m_box;
};

} // namespace brevadine::app
