// app/settings/color_scheme_editor.cpp
#include "app/settings/color_scheme_editor.h"

#include "app/dialogs/dialog_style.h"
#include "app/settings/color_picker_dialog.h"
#include "app/settings/settings_accent_theme.h"
#include "app/theme/custom_color_schemes.h"
#include "app/theme/palette_json.h"
#include "common/icons/icon.h"
#include "protocol/client/notice_text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

// Edits the colours, name and sharing of one custom scheme in a dialog, with a small live preview.
// m_working is the single source of the colours: a built-in start or a picked colour replaces it,
// and showWorking then copies it to the hexadecimal texts, the swatches and the preview. Texts and
// swatches are stored in the order of paletteColorFields, so one index finds a field, its text and
// its swatch. save passes copies of the input to customColorSchemesProvider through perform, while
// show opens the dialog and waits for its end.
void bar(QPainter &painter, double x, double y, double width, Argb color)
{
    painter.setBrush(QColor::fromRgba(color));
    // Uses the painter's current pen, so the caller must have switched it off to get a bar without
    // an outline. The radius of 3 is half the height, which makes the ends round.
    painter.drawRoundedRect(QRectF(x, y, width, 6), 3, 3);
}

QLabel *sectionLabel(const QString &text, const BrevadineColors &colors)
{
    // Created without a parent; adding it to the content's layout gives it one, which then owns
    // it.
    auto *label = new QLabel(text.toUpper());
    QFont font = label->font();
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(QColor::fromRgba(colors.softInk))));
    return label;
}

// A square of the colour over a checkerboard, so that a translucent slot shows as one.
class ColorSwatchButton : public QAbstractButton
{
public:
    explicit ColorSwatchButton(QWidget *parent) : QAbstractButton(parent)
    {
        setFixedSize(32, 32);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
    void setColor(Argb color)
    {
        m_color = color;
        update();
    }
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        QPainterPath clip;
        clip.addRoundedRect(box, 6, 6);
        painter.setClipPath(clip);
        // Tiles of 8 pixels alternate by the parity of (x + y) / 8: (8, 0) gives 1 and is grey,
        // (8, 8) gives 2 and is white. The 32-pixel button holds four by four of them.
        for (int y = 0; y < height(); y += 8)
            for (int x = 0; x < width(); x += 8)
                painter.fillRect(x, y, 8, 8, ((x + y) / 8) % 2 ? QColor(0xDD, 0xDD, 0xDD) : Qt::white);
        // Blended over the tiles: an opaque colour hides them, an alpha of 0 leaves them fully
        // visible.
        painter.fillRect(box, QColor::fromRgba(m_color));
        // Clipping ends before the outline is drawn, because half of the pen's width lies outside
        // the clip path and would be cut away.
        painter.setClipping(false);
        painter.setPen(QPen(hasFocus() ? QColor(0x63, 0x66, 0xF1) : QColor(0, 0, 0, 60), hasFocus() ? 2 : 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 6, 6);
    }
private:
    Argb m_color = 0;
};

} // namespace

// ---- preview

ColorSchemePreview::ColorSchemePreview(BrevadinePalette palette, int height, QWidget *parent)
    : QWidget(parent), m_palette(std::move(palette))
{
    setObjectName(QStringLiteral("colorSchemePreview"));
    setFixedHeight(height);
    setMinimumWidth(160);
}

void ColorSchemePreview::setPalette(BrevadinePalette palette)
{
    // Only the palette changes; the drawing waits for the repaint that update schedules, so
    // several calls in a row may cost one repaint.
    m_palette = std::move(palette);
    update();
}

void ColorSchemePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Has to precede the shapes below, including those drawn by bar, which would otherwise get an
    // outline.
    painter.setPen(Qt::NoPen);
    const QRectF whole(rect());
    QPainterPath clip;
    clip.addRoundedRect(whole, 8, 8);
    painter.setClipPath(clip);
    painter.fillRect(whole, QColor::fromRgba(m_palette.inkBlack));
    // The sidebar has a fixed width and the editor area takes the rest. At the minimum width of
    // 160 that leaves 96 pixels, and 76 for the lines after the margins.
    const QRectF sidebar(0, 0, 64, whole.height());
    painter.fillRect(sidebar, QColor::fromRgba(m_palette.surface1));
    bar(painter, 8, 8, 40, m_palette.mist);
    bar(painter, 8, 20, 30, m_palette.softInk);
    bar(painter, 8, 32, 34, m_palette.softInk);
    // Measured from the bottom edge, so it follows the height: at 120 it starts at 106 and ends at
    // 112.
    bar(painter, 8, whole.height() - 14, 24, m_palette.info);
    const QRectF editor(64, 0, whole.width() - 64, whole.height());
    painter.fillRect(editor, QColor::fromRgba(m_palette.editorBackground));
    const double left = editor.left() + 10;
    const double width = editor.width() - 20;
    painter.setBrush(QColor::fromRgba(m_palette.surface3));
    painter.drawRoundedRect(QRectF(left, 10, width, 14), 4, 4);
    bar(painter, left, 34, width, m_palette.mist);
    bar(painter, left, 46, width, m_palette.mist);
    // The last line stops at 120 pixels, like the end of a paragraph, or at the full width in a
    // narrow preview. At a width of 400 the lines above are 316 long.
    bar(painter, left, 58, std::min(120.0, width), m_palette.softInk);
}

// ---- editor

ColorSchemeEditor::ColorSchemeEditor(ProviderContainer &container, std::optional<protocol::CustomColorScheme> existing,
                                     QWidget *parent)
    : BrevadineDialog(container, existing ? tr("Edit Color Scheme") : tr("Create Color Scheme"), 520, parent),
      m_existing(std::move(existing)),
      m_working(m_existing ? paletteFromCustom(*m_existing) : BrevadinePalette::classic())
{
    // m_working was initialised from m_existing, after `existing` had been moved into it. Members
    // are initialised in the order of their declaration, so m_existing must stay declared ahead of
    // m_working.
    setObjectName(QStringLiteral("colorSchemeEditor"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *nameLabel = new QLabel(tr("Name"), content);
    m_name = new QLineEdit(content);
    m_name->setObjectName(QStringLiteral("schemeName"));
    m_name->setPlaceholderText(tr("My color scheme"));
    m_name->addAction(common::Icon(u"palette", QColor::fromRgba(colors().softInk), 18), QLineEdit::LeadingPosition);
    if (m_existing)
        m_name->setText(m_existing->name);
    column->addWidget(nameLabel);
    column->addWidget(m_name);

    auto *startRow = new QHBoxLayout;
    startRow->addWidget(new QLabel(tr("Start from"), content));
    m_startFrom = new QComboBox(content);
    m_startFrom->setObjectName(QStringLiteral("startFrom"));
    for (const BrevadinePalette &palette : BrevadinePalette::builtIns())
        m_startFrom->addItem(palette.name, palette.id);
    m_startFrom->setCurrentIndex(0);   // "Classic", also when editing: the colours are the scheme's own
    startRow->addWidget(m_startFrom, 1);
    column->addLayout(startRow);
    // `activated` reports the author's choice only, not the setCurrentIndex above, so opening the
    // dialog leaves the scheme's colours alone. It also fires when the entry already shown is
    // chosen again, so "Classic" can be applied to an edited scheme.
    connect(m_startFrom, &QComboBox::activated, this, [this](int index) {
        startFromBuiltIn(m_startFrom->itemData(index).toString());
    });

    column->addWidget(sectionLabel(tr("Preview"), colors()));
    m_preview = new ColorSchemePreview(m_working, 120, content);
    column->addWidget(m_preview);

    QString group;
    QGridLayout *rows = nullptr;
    const std::span<const PaletteColorField> fields = paletteColorFields();
    for (size_t i = 0; i < fields.size(); ++i) {
        const PaletteColorField &field = fields[i];
        // A new heading and grid begin whenever the group name changes, so the fields of one group
        // must stand next to each other in the table. The first name must not be empty: it would
        // equal the empty `group`, and `rows` would still be null below.
        if (group != QLatin1String(field.group)) {
            group = QString::fromLatin1(field.group);
            column->addWidget(sectionLabel(group, colors()));
            rows = new QGridLayout;
            rows->setColumnStretch(0, 1);
            rows->setHorizontalSpacing(12);
            rows->setVerticalSpacing(6);
            column->addLayout(rows);
        }
        // One past the last row in the grid, so each field gets a row of its own.
        const int row = rows->rowCount();
        auto *label = new QLabel(QString::fromLatin1(field.label), content);
        auto *hex = new QLabel(content);
        hex->setObjectName(QStringLiteral("hexText"));
        hex->setFont(QFont(QStringLiteral("monospace")));
        auto *swatch = new ColorSwatchButton(content);
        swatch->setObjectName(QStringLiteral("colorSwatch"));
        swatch->setAccessibleName(QString::fromLatin1(field.label));
        swatch->setToolTip(QString::fromLatin1(field.label));
        rows->addWidget(label, row, 0);
        rows->addWidget(hex, row, 1);
        rows->addWidget(swatch, row, 2);
        // The index is copied into the handler, as the loop variable is gone when the click comes.
        // It stays valid because the table's order is also the order of the two lists filled next.
        connect(swatch, &QAbstractButton::clicked, this, [this, index = int(i)] { pickFieldColor(index); });
        m_swatches.push_back(swatch);
        m_hexTexts.push_back(hex);
    }

    auto *shareRow = new QHBoxLayout;
    auto *shareText = new QVBoxLayout;
    shareText->addWidget(new QLabel(tr("Share publicly"), content));
    auto *explain = new QLabel(tr("Let other authors browse and copy this scheme."), content);
    explain->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(QColor::fromRgba(colors().softInk))));
    shareText->addWidget(explain);
    shareRow->addLayout(shareText, 1);
    m_public = new SettingsSwitch(content);
    m_public->setObjectName(QStringLiteral("sharePublicly"));
    m_public->setAccessibleName(tr("Share publicly"));
    // A new scheme starts out unshared.
    m_public->setChecked(m_existing && m_existing->isPublic);
    shareRow->addWidget(m_public);
    column->addLayout(shareRow);

    setContent(content);
    m_cancel = addAction(tr("Cancel"), false);
    m_save = addAction(m_existing ? tr("Save Changes") : tr("Create"), true);
    m_save->setObjectName(QStringLiteral("saveScheme"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    // Only a new scheme puts the focus on the name, which is still to be typed; an existing one
    // has its name filled in.
    if (!m_existing)
        setFirstFocus(m_name);
    // Comes last because it needs a text and a swatch for each field, and the preview as well.
    showWorking();
}

void ColorSchemeEditor::showWorking()
{
    const std::span<const PaletteColorField> fields = paletteColorFields();
    for (size_t i = 0; i < fields.size(); ++i) {
        const Argb color = fields[i].read(m_working);
        m_hexTexts[i]->setText(hexColorText(color));
        // The list holds plain button pointers. The cast is valid because the constructor puts
        // nothing but ColorSwatchButton objects into it, and any other kind of button added there
        // would break it.
        static_cast<ColorSwatchButton *>(m_swatches[i])->setColor(color);
    }
    m_preview->setPalette(m_working);
}

void ColorSchemeEditor::setFieldColor(int field, Argb color)
{
    // `write` returns a palette with the one colour replaced, so its result must be assigned back;
    // calling it alone would change nothing here.
    m_working = paletteColorFields()[size_t(field)].write(m_working, color);
    showWorking();
}

void ColorSchemeEditor::startFromBuiltIn(const QString &id)
{
    // Takes the built-in palette but keeps the id and name of the one being edited, so the scheme
    // does not take on the identity of its starting point. Colours picked earlier are replaced.
    BrevadinePalette seeded = BrevadinePalette::byId(id);
    seeded.id = m_working.id;
    seeded.name = m_working.name;
    m_working = seeded;
    showWorking();
}

QCoro::Task<> ColorSchemeEditor::pickFieldColor(int field)
{
    // The editor may be destroyed while the picker is open. This pointer then becomes null,
    // whereas `this` would dangle.
    const QPointer<ColorSchemeEditor> self(this);
    const PaletteColorField &entry = paletteColorFields()[size_t(field)];
    const QString title = QString::fromLatin1(entry.label);
    // Called before the co_await: g++ 12 destroys a call's argument copies inside one twice.
    QCoro::Task<std::optional<Argb>> picking = ColorPickerDialog::pick(container(), this, title, 420, entry.read(m_working), true);
    const std::optional<Argb> chosen = co_await std::move(picking);
    // `self` is tested first, since setFieldColor works on the editor. A cancelled picker gives no
    // colour, and the field stays as it was.
    if (self && chosen)
        setFieldColor(field, *chosen);
}

void ColorSchemeEditor::setBusy(bool busy)
{
    // The base class is called by name to keep its own busy handling; without the qualifier the
    // method would call itself without end.
    BrevadineDialog::setBusy(busy);
    m_cancel->setEnabled(!busy);
    m_save->setLoading(busy);
}

QCoro::Task<> ColorSchemeEditor::save()
{
    const QString name = m_name->text().trimmed();
    // A name of spaces only is empty after trimming; the dialog then stays open with a notice and
    // nothing is sent.
    if (name.isEmpty()) {
        showNotice(tr("Give your scheme a name."));
        co_return;
    }
    const std::optional<protocol::Uuid> id = m_existing ? std::optional(m_existing->id) : std::nullopt;
    // Copied before the first wait, so the write sends one consistent state. The name goes
    // separately, because typing in the field does not change m_working.name.
    const BrevadinePalette palette = m_working;
    const bool isPublic = m_public->isChecked();
    ProviderContainer &owner = container();
    // Captures the container and copies but not `this`, so the write itself does not touch the
    // dialog. The coroutine reads its captures from the function object, not from its own frame,
    // so that object has to live until the task is done; it is moved into perform for that reason.
    std::function<QCoro::Task<>()> write = [&owner, palette, id, isPublic, name]() -> QCoro::Task<> {
        auto saving = customColorSchemesProvider.notifier(owner).save(palette, id, isPublic, name);   // see pickFieldColor
        co_await std::move(saving);
    };
    QCoro::Task<> saving = perform(std::move(write), tr("Failed to save scheme: "));
    co_await std::move(saving);
}

QCoro::Task<> ColorSchemeEditor::show(ProviderContainer &container, QWidget *parent, std::optional<protocol::CustomColorScheme> existing)
{
    auto *dialog = new ColorSchemeEditor(container, std::move(existing), parent);
    // Resumes when the dialog ends, whether saved or cancelled; the result is dropped, so a caller
    // cannot tell the two apart.
    co_await dialog->run();
}

} // namespace brevadine::app

#include "moc_color_scheme_editor.cpp"
