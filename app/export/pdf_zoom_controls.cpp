// app/export/pdf_zoom_controls.cpp
#include "app/export/pdf_zoom_controls.h"

#include "app/export/pdf_preview.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>

#include <cmath>

namespace brevadine::app {

namespace {

// Ctrl+= as well as the platform's zoom-in keys: "+" is "=" with Shift on most keyboards, and the
// studios' canvases take both.
QList<QKeySequence> zoomInKeys()
{
    // Qt's list differs by platform and may already hold Ctrl+=, so the list is looked through
    // before anything is added.
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::ZoomIn);
    const QKeySequence equal(Qt::CTRL | Qt::Key_Equal);
    if (!keys.contains(equal))
        keys.append(equal);   // once only: a key listed twice would make the shortcut ambiguous
    return keys;
}

} // namespace

// Lays out the row in the order of the control() calls and wires each button to m_pages, which is
// null until setPages() is called; a click before that reaches no preview.
PdfZoomControls::PdfZoomControls(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("previewZoomControls"));
    setStyleSheet(QStringLiteral("QToolButton[zoomControl=\"true\"] { color: #1E2136; border: 1px solid rgba(30, 33, 54, 0.16); "
                                 "border-radius: 6px; padding: 5px 9px; font-size: 13px; }"
                                 "QToolButton[zoomControl=\"true\"]:hover, QToolButton[zoomControl=\"true\"]:focus { background: rgba(30, 33, 54, 0.06); }"
                                 "QToolButton[zoomControl=\"true\"]:checked { background: rgba(74, 80, 120, 0.14); border-color: #4A5078; }"
                                 "QLabel#previewZoomLevel { color: #1E2136; font-size: 13px; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Makes a button, styles it, adds it at the end of the row and returns it. The place of each
    // call therefore decides where its button stands, and the zoom label is added between two
    // calls for the same reason.
    const auto control = [&](const QString &name, const QString &words, const QString &tip) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        // The style sheet's selectors match this property; a button without it would keep the
        // platform's look.
        button->setProperty("zoomControl", true);
        button->setText(words);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button);
        return button;
    };
    m_fitPage = control(QStringLiteral("previewFitPage"), tr("Fit page"), tr("Show the whole page"));
    m_fitWidth = control(QStringLiteral("previewFitWidth"), tr("Fit width"), tr("Fit the page's width to the window"));
    m_fitPage->setCheckable(true);
    m_fitWidth->setCheckable(true);
    QToolButton *out = control(QStringLiteral("previewZoomOut"), QStringLiteral("\u2212"), tr("Zoom out"));
    m_zoomLevel = new QLabel(this);
    m_zoomLevel->setObjectName(QStringLiteral("previewZoomLevel"));
    m_zoomLevel->setAlignment(Qt::AlignCenter);
    // Room for the longest text at kMaximumZoom: 2 * 100 gives "200 %". The buttons beside it then
    // keep their place as the number grows from two digits to three.
    m_zoomLevel->setMinimumWidth(QFontMetrics(m_zoomLevel->font()).horizontalAdvance(QStringLiteral("200 %")) + 8);
    row->addWidget(m_zoomLevel);
    QToolButton *in = control(QStringLiteral("previewZoomIn"), QStringLiteral("+"), tr("Zoom in"));

    // A checked fit stays checked when pressed again: pressing it fits once more.
    connect(m_fitPage, &QToolButton::clicked, this, [this] {
        if (m_pages)
            m_pages->setFit(ProsePdfPreview::Fit::page);
        // The click has already toggled the button, so a second press has just unchecked it.
        // showZoom() sets both marks again from fit(), whether or not the zoom changed.
        showZoom();
    });
    connect(m_fitWidth, &QToolButton::clicked, this, [this] {
        if (m_pages)
            m_pages->setFit(ProsePdfPreview::Fit::width);
        showZoom();
    });
    // No showZoom() here: the label and the fit marks follow through zoomChanged.
    connect(out, &QToolButton::clicked, this, [this] {
        if (m_pages)
            m_pages->zoomOut();
    });
    connect(in, &QToolButton::clicked, this, [this] {
        if (m_pages)
            m_pages->zoomIn();
    });
    auto *zoomIn = new QShortcut(this);
    zoomIn->setKeys(zoomInKeys());
    // The keys go through click(), so they take the same path as the mouse and do nothing while
    // the button is disabled.
    connect(zoomIn, &QShortcut::activated, in, &QToolButton::click);
    auto *zoomOut = new QShortcut(QKeySequence::ZoomOut, this);
    connect(zoomOut, &QShortcut::activated, out, &QToolButton::click);
}

void PdfZoomControls::setPages(ProsePdfPreview *pages)
{
    // Dropped first, or a preview no longer followed would still refresh the label. On the first
    // call the connection is empty and this does nothing.
    disconnect(m_followed);
    m_pages = pages;
    if (pages)
        m_followed = connect(pages, &ProsePdfPreview::zoomChanged, this, &PdfZoomControls::showZoom);
    showZoom();
}

void PdfZoomControls::showZoom()
{
    // With no preview, or one since deleted (the QPointer is then null), the last text and marks
    // stay as they are.
    if (!m_pages)
        return;
    // Rounded, not cut: 0.29 * 100 is a little under 29 in a double and would otherwise read "28
    // %".
    m_zoomLevel->setText(QStringLiteral("%1 %").arg(std::lround(m_pages->zoom() * 100)));
    // Both marks go off at Fit::none. setChecked() does not emit clicked, so this cannot start
    // another fit.
    m_fitPage->setChecked(m_pages->fit() == ProsePdfPreview::Fit::page);
    m_fitWidth->setChecked(m_pages->fit() == ProsePdfPreview::Fit::width);
}

} // namespace brevadine::app
