// app/tools/cover_art_screen.cpp
#include "app/tools/cover_art_screen.h"

#include "app/ai/ai_failure_notice.h"
#include "app/ai/ai_platform_views.h"
#include "app/ai/ai_routing.h"
#include "app/ai/api_keys_state.h"
#include "app/components/bottom_sheet.h"
#include "app/components/flow_layout.h"
#include "app/components/snack_bar.h"
#include "app/components/view_helpers.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/dialog_style.h"
#include "app/events/shell_events.h"
#include "app/export/export_services.h"
#include "app/screens/startup_screens.h"
#include "app/state/project_actions.h"
#include "app/state/project_state.h"
#include "app/state/session_state.h"
#include "app/theme/appearance_state.h"
#include "app/theme/theme_fonts.h"
#include "app/tools/cover_art_history.h"
#include "app/tools/cover_art_views.h"
#include "app/tools/tool_views.h"
#include "common/icons/icon.h"
#include "common/json_text.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QSaveFile>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace brevadine::app {

using protocol::AiPlatform;
using protocol::Book;
using protocol::CoverArtGeneratorHistory;
using protocol::Uuid;

namespace {

// Builds the two-pane cover art tool and runs its generations, uploads, downloads and history. The
// truth lies in members: the settings, a front and a back picture with Base64 and prompt, the
// history entries and a few busy flags. An action changes these and then calls refreshControls,
// refreshOutput or layOut, which calls both, and the widgets are set from them. Work that waits
// for the server or a worker thread is a coroutine, which holds a QPointer to the screen because
// the screen may be closed before the answer comes.
constexpr int kCoverControlsWidth = 300;
constexpr auto kNoticeDuration = std::chrono::milliseconds(2000);
// Counted in UTF-16 units of the QString, not in bytes; the ellipsis comes on top.
constexpr qsizetype kShownErrorChars = 2000;

// These values are indexes into m_output, so their order must match the order in which buildOutput
// adds the pages. A page inserted in one place alone would make refreshOutput show the wrong one.
enum OutputPage { loadingPage, errorPage, emptyPage, resultPage, historyPage };

// Rethrows the stored exception to learn its type. A CoverArtPictureError carries text meant for
// the author and is shown as it is, up to the limit; anything else is worded by aiFailureNotice.
QString failureText(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const CoverArtPictureError &picture) {
        const QString text = QString::fromUtf8(picture.what());
        return text.size() > kShownErrorChars ? text.left(kShownErrorChars) + QStringLiteral("…") : text;
    } catch (...) {
        return aiFailureNotice(failure);
    }
}

// The server's answer: {"imageBase64": text, "prompt": text}.
std::pair<QString, QString> readGeneration(const QString &text)
{
    common::Json json;
    // The parser's own exception is replaced, so the author reads the same sentence for broken
    // JSON as for JSON that is no object.
    try {
        json = common::parseJson(text.toUtf8());
    } catch (...) {
        throw CoverArtPictureError("The server's answer is not a JSON object.");
    }
    if (!json.is_object())
        throw CoverArtPictureError("The server's answer is not a JSON object.");
    const auto image = json.find("imageBase64");
    const auto prompt = json.find("prompt");
    // Both fields must be present and be strings. The tests run left to right, so a missing field
    // is caught before its iterator is read.
    if (image == json.end() || !image->is_string() || prompt == json.end() || !prompt->is_string())
        throw CoverArtPictureError("The server's answer holds no picture and prompt.");
    return {QString::fromStdString(image->get<std::string>()), QString::fromStdString(prompt->get<std::string>())};
}

// The result of a worker's decode as a plain value. QtConcurrent would hand an exception that is
// not a QException to the waiting side as QUnhandledException, and the text for the author would
// be lost with it; so the text travels in error instead.
struct DecodedPicture
{
    std::optional<CoverArtPicture> picture;
    QString error;   // when there is no picture
};

// Decoded on a worker: a cover of a few megabytes takes longer than a frame. The caller keeps
// the future in a named local across its co_await.
QFuture<DecodedPicture> decodeOffThread(const QString &base64)
{
    // The text is captured by value and nothing of the screen is, so the worker can finish even
    // when the screen has been closed meanwhile.
    return QtConcurrent::run([base64] {
        DecodedPicture decoded;
        try {
            decoded.picture = decodeCoverArtPicture(base64);
        } catch (const CoverArtPictureError &error) {
            decoded.error = QString::fromUtf8(error.what());
        }
        return decoded;
    });
}

// Turns the carried error back into a CoverArtPictureError on the waiting side, where the caller's
// catch block handles it together with server failures. result() blocks until the worker is done,
// so callers co_await the future first.
CoverArtPicture pictureOf(const QFuture<DecodedPicture> &decoding)
{
    DecodedPicture decoded = decoding.result();
    if (!decoded.picture)
        throw CoverArtPictureError(decoded.error.toStdString());
    return std::move(*decoded.picture);
}

// Ends a cover upload when its project or book has gone. Not being a CoverArtPictureError, it is
// worded by aiFailureNotice in failureText.
class BookNotFoundError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace

const QStringList &CoverArtGeneratorScreen::genres()
{
    // Built once, on the first call, and returned by reference. The same strings are shown in the
    // box, kept in m_genre and sent to the server, so a changed spelling changes the request as
    // well.
    static const QStringList values{
        QStringLiteral("Fantasy"),          QStringLiteral("Dark Fantasy"),    QStringLiteral("Science Fiction"), QStringLiteral("Space Opera"),
        QStringLiteral("Romance"),          QStringLiteral("Thriller"),        QStringLiteral("Mystery"),         QStringLiteral("Horror"),
        QStringLiteral("Historical Fiction"), QStringLiteral("Western"),       QStringLiteral("Steampunk"),       QStringLiteral("Cyberpunk"),
        QStringLiteral("Literary Fiction"), QStringLiteral("Mythology")};
    return values;
}

const QStringList &CoverArtGeneratorScreen::moods()
{
    static const QStringList values{QStringLiteral("Epic"),     QStringLiteral("Dark"),        QStringLiteral("Mysterious"), QStringLiteral("Romantic"),
                                    QStringLiteral("Whimsical"), QStringLiteral("Tense"),      QStringLiteral("Melancholic"), QStringLiteral("Hopeful"),
                                    QStringLiteral("Atmospheric"), QStringLiteral("Ominous")};
    return values;
}

const QStringList &CoverArtGeneratorScreen::artStyles()
{
    static const QStringList values{QStringLiteral("Illustrated"),  QStringLiteral("Photorealistic"), QStringLiteral("Watercolor"),
                                    QStringLiteral("Oil Painting"), QStringLiteral("Digital Art"),    QStringLiteral("Minimalist"),
                                    QStringLiteral("Vintage"),      QStringLiteral("Cinematic")};
    return values;
}

const QStringList &CoverArtGeneratorScreen::colorPalettes()
{
    static const QStringList values{QStringLiteral("Dark & Moody"), QStringLiteral("Warm & Golden"), QStringLiteral("Cool & Blue"),
                                    QStringLiteral("Vibrant"),      QStringLiteral("Monochrome"),    QStringLiteral("Earthy"),
                                    QStringLiteral("Pastel")};
    return values;
}

const QStringList &CoverArtGeneratorScreen::imageFormats()
{
    // "Portrait" and "Landscape" are compared by exact spelling in coverAspectRatio; "Square" gets
    // 1 there because it matches neither.
    static const QStringList values{QStringLiteral("Portrait"), QStringLiteral("Square"), QStringLiteral("Landscape")};
    return values;
}

// Builds both panes before anything is refreshed: watchBooks ends in refreshOutput, which touches
// widgets of the controls and of the output alike. The closing layOut then picks the narrow or
// wide arrangement and marks the chosen chips.
CoverArtGeneratorScreen::CoverArtGeneratorScreen(ProviderContainer &container, std::function<void()> back, QWidget *parent)
    : QWidget(parent), m_container(container), m_onBack(std::move(back))
{
    paintToolScreen(this, QStringLiteral("coverArtScreen"));
    m_controls = buildControls();
    m_divider = splitToolScreen(this, m_controls, buildOutput());
    // The controls and the result follow the current project and its books.
    m_projectWatch = container.listen(initialLoadProvider, [this](const auto *, const auto &) { watchBooks(); }, false);
    watchBooks();
    layOut();
}

// Creates the settings pane once. Its widgets write the author's choices straight into members,
// and refreshControls carries changes the other way, for instance after a history entry was
// restored.
QWidget *CoverArtGeneratorScreen::buildControls()
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const QColor primary = toolPrimaryColor(m_container);
    const QColor ink = QColor::fromRgba(colors.ink);
    const QColor soft = QColor::fromRgba(colors.softInk);
    QScrollArea *scroll = toolScrollArea(QStringLiteral("coverArtControls"), QStringLiteral("coverArtControlsPage"), this);
    auto *pane = new QWidget;
    pane->setObjectName(QStringLiteral("coverArtControlsPage"));
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(20, 18, 20, 20);
    column->setSpacing(8);

    m_back = backArrow(ink, m_onBack, pane);
    QHBoxLayout *header = toolHeader(m_back, tr("Cover Art"), 24, colors, pane);
    m_viewResult = toolTextButton(tr("View Result"), QStringLiteral("viewResult"), primary, pane);
    connect(m_viewResult, &QPushButton::clicked, this, [this] {
        // On a narrow window one pane shows at a time, so this button switches from the controls
        // to the output by clearing the flag that layOut reads.
        m_controlsShown = false;
        layOut();
    });
    header->addWidget(m_viewResult);
    column->addLayout(header);
    column->addSpacing(6);

    column->addWidget(sectionLabel(tr("Genre"), colors, pane));
    m_genreBox = new QComboBox(pane);
    m_genreBox->setObjectName(QStringLiteral("genreBox"));
    m_genreBox->addItems(genres());
    // Set before the signal is connected. The output pane is not built yet at this point, and a
    // change of text would otherwise run refreshOutput against it.
    m_genreBox->setCurrentText(m_genre);
    connect(m_genreBox, &QComboBox::currentTextChanged, this, [this](const QString &value) {
        m_genre = value;
        refreshOutput();
    });
    column->addWidget(m_genreBox);
    column->addSpacing(4);

    // Each group gets the address of the member it edits, so a click on a chip writes there
    // without a handler per setting.
    chipGroup(tr("Mood"), moods(), &m_mood, pane, column);
    chipGroup(tr("Art Style"), artStyles(), &m_artStyle, pane, column);
    chipGroup(tr("Color Palette"), colorPalettes(), &m_palette, pane, column);
    chipGroup(tr("Image Format"), imageFormats(), &m_format, pane, column);

    column->addWidget(sectionLabel(tr("Subject / Theme (optional)"), colors, pane));
    m_subject = new QTextEdit(pane);
    m_subject->setObjectName(QStringLiteral("subjectField"));
    // Pasted formatting is dropped, because the text goes to the server as plain text.
    m_subject->setAcceptRichText(false);
    m_subject->setTabChangesFocus(true);
    m_subject->setPlaceholderText(tr("e.g. lone warrior, enchanted forest"));
    // Room for two lines plus 22 pixels for padding and frame: a line spacing of 17 gives a height
    // of 56.
    m_subject->setFixedHeight(m_subject->fontMetrics().lineSpacing() * 2 + 22);   // two lines show
    m_subject->setStyleSheet(toolFieldStyle(QStringLiteral("QTextEdit"), 10, QStringLiteral("4px 6px"), ink, primary));
    connect(m_subject, &QTextEdit::textChanged, this, [this] { m_subjectText = m_subject->toPlainText(); });
    column->addWidget(m_subject);
    column->addSpacing(4);

    m_bookSection = new QWidget(pane);
    auto *bookColumn = new QVBoxLayout(m_bookSection);
    bookColumn->setContentsMargins(0, 0, 0, 0);
    bookColumn->setSpacing(8);
    bookColumn->addWidget(sectionLabel(tr("Book (optional)"), colors, m_bookSection));
    m_bookBox = new QComboBox(m_bookSection);
    m_bookBox->setObjectName(QStringLiteral("bookBox"));
    m_bookBox->setPlaceholderText(tr("None"));
    // activated is emitted for a choice by the user and not for changes made in code, so refilling
    // the box in refreshBooks cannot overwrite m_selectedBook. The "None" row has no data, and its
    // invalid QVariant becomes an empty choice.
    connect(m_bookBox, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_bookBox->itemData(index);
        m_selectedBook = id.isValid() ? std::optional(Uuid::parse(id.toString())) : std::nullopt;
        refreshOutput();
    });
    bookColumn->addWidget(m_bookBox);
    m_backCheck = new QCheckBox(tr("Generate complementary back cover"), m_bookSection);
    m_backCheck->setObjectName(QStringLiteral("backCoverCheck"));
    // toggled also fires when code changes the box, which is why refreshControls blocks signals
    // around its own setChecked.
    connect(m_backCheck, &QCheckBox::toggled, this, [this](bool on) {
        m_wantBack = on;
        refreshOutput();
    });
    bookColumn->addWidget(m_backCheck);
    column->addWidget(m_bookSection);

    m_platform = new ToolPlatformDropdown(m_container, aiTools::kCoverArt, true, QMargins(0, 2, 0, 2), pane);
    column->addWidget(m_platform);

    m_generate = new QPushButton(common::Icon("auto_awesome", Qt::white, 18, common::DisabledLook::Same), tr("Generate Cover"), pane);
    m_generate->setObjectName(QStringLiteral("generateCover"));
    m_generate->setCursor(Qt::PointingHandCursor);
    m_generate->setStyleSheet(filledButtonStyle(primary));
    m_generateSpinner = new ProgressRing(16, 2, Qt::white, m_generate);
    m_generateSpinner->move(16, 0);
    m_generateSpinner->hide();
    // The returned task is dropped: a QCoro task starts at once and runs on without its handle. A
    // second click during a run is turned away inside generate.
    connect(m_generate, &QPushButton::clicked, this, [this] { generate(); });
    column->addSpacing(6);
    column->addWidget(m_generate);
    QLabel *note = styledLabel(tr("Uses your selected image platform when configured, otherwise the built-in image model."),
                               QStringLiteral("font-size: 11px; color: %1;").arg(cssColor(soft)), pane);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);
    column->addStretch();
    scroll->setWidget(pane);
    return scroll;
}

// Adds a captioned row of chips that act as one choice. The caption is the key under which m_chips
// holds the buttons and m_chipValues the member they edit, so two groups must not share one. The
// list of values must not be empty, since the first chip is returned.
QPushButton *CoverArtGeneratorScreen::chipGroup(const QString &caption, const QStringList &values, QString *value, QWidget *parent,
                                                QVBoxLayout *column)
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    column->addWidget(sectionLabel(caption, colors, parent));
    auto *chips = new QWidget(parent);
    chips->setObjectName(QStringLiteral("chips") + caption);
    auto *flow = new FlowLayout(6, chips);
    flow->setContentsMargins(0, 0, 0, 0);
    std::vector<QPushButton *> &group = m_chips[caption];
    m_chipValues[caption] = value;
    for (const QString &each : values) {
        auto *chip = new QPushButton(asShownInMenu(each), chips);   // "Dark & Moody" keeps its "&"
        chip->setObjectName(QStringLiteral("chip"));
        // The label may be escaped for display, so the plain value is kept as a property;
        // refreshControls and chip() compare against that.
        chip->setProperty("chipValue", each);
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        // The pointer is captured as it is and must outlive the buttons; the callers pass members
        // of this screen. A checkable button toggles itself on a click, so refreshControls then
        // sets the whole group from the value, and a click on the chosen chip leaves it chosen.
        connect(chip, &QPushButton::clicked, this, [this, value, each] {
            *value = each;
            refreshControls();
            refreshOutput();
        });
        flow->addWidget(chip);
        group.push_back(chip);
    }
    column->addWidget(chips);
    column->addSpacing(4);
    return group.front();
}

// Creates the five pages of the output stack in the order of OutputPage. They are filled later by
// refreshOutput, which also decides which one is on top.
QWidget *CoverArtGeneratorScreen::buildOutput()
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const QColor soft = QColor::fromRgba(colors.softInk);
    const QColor ink = QColor::fromRgba(colors.ink);
    const QColor primary = toolPrimaryColor(m_container);
    m_output = new QStackedWidget(this);
    m_output->setObjectName(QStringLiteral("coverArtOutput"));

    auto [loading, loadingColumn] = centredPage(QStringLiteral("coverArtLoading"), m_output);
    loadingColumn->addWidget(centredIcon("auto_awesome", primary, 52, loading));
    loadingColumn->addWidget(centredLabel(tr("Crafting your cover..."), QStringLiteral("font-size: 16px; font-weight: 700; color: %1;").arg(cssColor(ink)), loading));
    m_waitLine = centredLabel(QString(), QStringLiteral("font-size: 13px; color: %1;").arg(cssColor(soft)), loading);
    m_waitLine->setObjectName(QStringLiteral("waitLine"));
    loadingColumn->addWidget(m_waitLine);
    auto *bar = new QWidget(loading);
    bar->setFixedSize(200, 4);
    bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(cssColor(withOpacity(primary, 0.35))));
    loadingColumn->addWidget(bar, 0, Qt::AlignCenter);
    loadingColumn->addStretch();
    m_output->addWidget(loading);

    auto [failed, failedColumn] = centredPage(QStringLiteral("coverArtError"), m_output);
    failedColumn->addWidget(centredIcon("error_outline", QColor::fromRgb(0x8A, 0x4A, 0x4A), 52, failed));
    failedColumn->addWidget(centredLabel(tr("Generation failed"), QStringLiteral("font-size: 16px; font-weight: 700; color: %1;").arg(cssColor(ink)), failed));
    m_errorLabel = centredLabel(QString(), QStringLiteral("font-size: 13px; color: %1;").arg(cssColor(soft)), failed);
    m_errorLabel->setObjectName(QStringLiteral("errorText"));
    m_errorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    failedColumn->addWidget(m_errorLabel);
    QPushButton *retry = tryAgainButton(filledButtonStyle(primary), failed);
    // Trying again is a new generation with the settings of that moment, not a repeat of the
    // failed request.
    connect(retry, &QPushButton::clicked, this, [this] { generate(); });
    failedColumn->addWidget(retry, 0, Qt::AlignCenter);
    failedColumn->addStretch();
    m_output->addWidget(failed);

    auto [empty, emptyColumn] = centredPage(QStringLiteral("coverArtEmpty"), m_output);
    emptyColumn->addWidget(centredIcon("image", withOpacity(soft, 0.5), 52, empty));
    emptyColumn->addWidget(centredLabel(tr("Your cover art will appear here"), QStringLiteral("font-size: 16px; font-weight: 700; color: %1;").arg(cssColor(ink)), empty));
    emptyColumn->addWidget(centredLabel(tr("Configure style and click Generate Cover."), QStringLiteral("font-size: 13px; color: %1;").arg(cssColor(soft)), empty));
    auto *viewHistory = new QPushButton(common::Icon("history", primary, 18), tr("View History"), empty);
    viewHistory->setObjectName(QStringLiteral("viewHistory"));
    viewHistory->setCursor(Qt::PointingHandCursor);
    viewHistory->setStyleSheet(outlinedButtonStyle(primary));
    connect(viewHistory, &QPushButton::clicked, this, &CoverArtGeneratorScreen::showHistory);
    emptyColumn->addWidget(viewHistory, 0, Qt::AlignCenter);
    emptyColumn->addStretch();
    m_output->addWidget(empty);

    m_output->addWidget(buildResultPage());

    // The panel knows nothing of this screen; it reports through these callbacks. Configure and
    // close change one flag and lay out again, while restore and remove start coroutines that take
    // their own copy of the entry.
    CoverArtHistoryPanel::Actions actions{
        .configure =
            [this] {
                m_controlsShown = true;
                layOut();
            },
        .close =
            [this] {
                m_historyShown = false;
                layOut();
            },
        .restore = [this](const CoverArtGeneratorHistory &entry) { loadHistoryEntry(entry); },
        .remove = [this](const CoverArtGeneratorHistory &entry) { deleteHistory(entry); },
    };
    m_history = new CoverArtHistoryPanel(primary, ink, soft, std::move(actions), m_output);
    m_output->addWidget(m_history);
    return m_output;
}

// Builds both sets of actions, wide and narrow, and both picture layouts, single and dual, once.
// refreshOutput shows the ones that fit, so no widget is made or destroyed when the window or the
// result changes.
QWidget *CoverArtGeneratorScreen::buildResultPage()
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const QColor soft = QColor::fromRgba(colors.softInk);
    const QColor ink = QColor::fromRgba(colors.ink);
    const QColor primary = toolPrimaryColor(m_container);
    QScrollArea *scroll = toolScrollArea(QStringLiteral("coverArtResult"), QStringLiteral("coverArtResultPage"), m_output);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("coverArtResultPage"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(28, 20, 28, 28);
    column->setSpacing(16);

    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_resultTitle = toolTitle(QString(), QStringLiteral("resultTitle"), 20, colors, page);
    titles->addWidget(m_resultTitle);
    m_settingsLine = styledLabel(QString(), QStringLiteral("font-size: 13px; color: %1;").arg(cssColor(soft)), page);
    m_settingsLine->setObjectName(QStringLiteral("settingsLine"));
    // With its width hint ignored, a long settings line cannot push the page wider; refreshOutput
    // cuts the text to the room there is.
    m_settingsLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(m_settingsLine);
    header->addLayout(titles, 1);

    m_wideActions = new QWidget(page);
    auto *wide = new QHBoxLayout(m_wideActions);
    wide->setContentsMargins(0, 0, 0, 0);
    wide->setSpacing(8);
    // The lambda borrows locals by reference and is called within this method alone. What outlives
    // it is the action, which connect stores by value.
    const auto outlined = [&](const char *iconName, const QString &label, const char *name, auto action) {
        auto *button = new QPushButton(common::Icon(iconName, primary, 16), label, m_wideActions);
        button->setObjectName(QString::fromLatin1(name));
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(outlinedButtonStyle(primary));
        connect(button, &QPushButton::clicked, this, action);
        wide->addWidget(button);
        return button;
    };
    outlined("refresh", tr("Regenerate"), "regenerate", [this] { generate(); });
    outlined("history", tr("History"), "history", [this] { showHistory(); });
    outlined("download", tr("Download"), "download", [this] { download(); });
    m_headerSetCover = new QPushButton(common::Icon("menu_book", Qt::white, 16, common::DisabledLook::Same), QString(), m_wideActions);
    m_headerSetCover->setObjectName(QStringLiteral("headerSetCover"));
    m_headerSetCover->setCursor(Qt::PointingHandCursor);
    m_headerSetCover->setStyleSheet(filledButtonStyle(primary));
    // This button is shown for a single front cover, hence the fixed false; the dual layout has a
    // button below each picture.
    connect(m_headerSetCover, &QPushButton::clicked, this, [this] { handleSetCover(false); });
    wide->addWidget(m_headerSetCover);
    header->addWidget(m_wideActions, 0, Qt::AlignTop);

    m_narrowActions = new QWidget(page);
    auto *narrow = new QHBoxLayout(m_narrowActions);
    narrow->setContentsMargins(0, 0, 0, 0);
    narrow->setSpacing(2);
    const auto small = [&](const char *iconName, const QString &tip, const char *name, auto action) {
        QToolButton *button = iconButton(iconName, ink, tip, m_narrowActions);
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QToolButton::clicked, this, action);
        narrow->addWidget(button);
    };
    small("tune", tr("Configure"), "configureIcon", [this] {
        m_controlsShown = true;
        layOut();
    });
    small("refresh", tr("Regenerate"), "regenerateIcon", [this] { generate(); });
    small("history", tr("History"), "historyIcon", [this] { showHistory(); });
    small("download", tr("Download"), "downloadIcon", [this] { download(); });
    header->addWidget(m_narrowActions, 0, Qt::AlignTop);
    column->addLayout(header);

    m_single = new QWidget(page);
    m_single->setObjectName(QStringLiteral("singleLayout"));
    auto *singleColumn = new QVBoxLayout(m_single);
    singleColumn->setContentsMargins(0, 0, 0, 0);
    m_singleFrame = new CoverPictureFrame(CoverPictureFrame::Fit::whole, 600, 700, m_single);
    m_singleFrame->setObjectName(QStringLiteral("singleFrame"));
    singleColumn->addWidget(m_singleFrame);
    column->addWidget(m_single);

    m_dual = new QWidget(page);
    m_dual->setObjectName(QStringLiteral("dualLayout"));
    // A plain QBoxLayout rather than a QHBoxLayout shows what is needed here: layOut turns its
    // direction, side by side when wide and stacked when narrow.
    m_dualRow = new QBoxLayout(QBoxLayout::LeftToRight, m_dual);
    m_dualRow->setContentsMargins(0, 0, 0, 0);
    m_dualRow->setSpacing(24);
    // Frame and button are references to the member pointers, so one lambda fills the front and
    // the back set. The back flag is copied into the click handler, because the parameter is gone
    // by the time of a click.
    const auto side = [&](const QString &caption, CoverPictureFrame *&frame, QPushButton *&button, bool back) {
        auto *holder = new QWidget(m_dual);
        auto *sideColumn = new QVBoxLayout(holder);
        sideColumn->setContentsMargins(0, 0, 0, 0);
        sideColumn->setSpacing(8);
        sideColumn->addWidget(sectionLabel(caption, colors, holder));
        frame = new CoverPictureFrame(CoverPictureFrame::Fit::fill, 480, 640, holder);
        frame->setObjectName(back ? QStringLiteral("dualBack") : QStringLiteral("dualFront"));
        sideColumn->addWidget(frame);
        button = new QPushButton(common::Icon("menu_book", Qt::white, 16, common::DisabledLook::Same), QString(), holder);
        button->setObjectName(back ? QStringLiteral("setBackCover") : QStringLiteral("setFrontCover"));
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(filledButtonStyle(primary));
        connect(button, &QPushButton::clicked, this, [this, back] { handleSetCover(back); });
        sideColumn->addWidget(button);
        m_dualRow->addWidget(holder, 1, Qt::AlignTop);
    };
    side(tr("Front Cover"), m_dualFront, m_dualSetFront, false);
    side(tr("Back Cover"), m_dualBack, m_dualSetBack, true);
    column->addWidget(m_dual);

    m_frontPromptBox = new PromptBox(ink, soft, page);
    m_frontPromptBox->setObjectName(QStringLiteral("frontPrompt"));
    connect(m_frontPromptBox, &PromptBox::toggled, this, [](bool) {});
    column->addWidget(m_frontPromptBox, 0, Qt::AlignHCenter);
    m_backPromptBox = new PromptBox(ink, soft, page);
    m_backPromptBox->setObjectName(QStringLiteral("backPrompt"));
    column->addWidget(m_backPromptBox, 0, Qt::AlignHCenter);
    column->addStretch();
    scroll->setWidget(page);
    return scroll;
}

// Finds a chip by the group's caption, in the translated form passed to chipGroup, and by its
// plain value. Returns null when either is unknown.
QPushButton *CoverArtGeneratorScreen::chip(const QString &group, const QString &value) const
{
    const auto found = m_chips.find(group);
    if (found == m_chips.end())
        return nullptr;
    for (QPushButton *each : found->second)
        if (each->property("chipValue").toString() == value)
            return each;
    return nullptr;
}

QString CoverArtGeneratorScreen::outputPage() const
{
    return m_output->currentWidget()->objectName();
}

// Folds two cases into one: a project that is not loaded, and a finished load that found none.
// Callers cannot tell them apart and treat both as no project.
std::optional<protocol::Project> CoverArtGeneratorScreen::currentProject() const
{
    const AsyncValue<std::optional<protocol::Project>> project = m_container.read(initialLoadProvider);
    const std::optional<protocol::Project> *value = project.valueOrNull();
    return value ? *value : std::nullopt;
}

// Reads the books of the current project from its provider. Without a project, or before the books
// are there, the list is empty, which hides the book section and the cover buttons that depend on
// it.
protocol::RecordList<Book> CoverArtGeneratorScreen::currentBooks() const
{
    const std::optional<protocol::Project> project = currentProject();
    if (!project)
        return {};
    const AsyncValue<protocol::RecordList<Book>> books = m_container.read(projectBooksProvider(std::optional(project->id)));
    const protocol::RecordList<Book> *value = books.valueOrNull();
    return value ? *value : protocol::RecordList<Book>();
}

// Looks the choice up in the current list instead of trusting the stored id. A book that has left
// the project therefore counts as no choice at once, even before refreshBooks has cleared
// m_selectedBook.
std::optional<Book> CoverArtGeneratorScreen::targetBook() const
{
    if (!m_selectedBook)
        return std::nullopt;
    for (const Book &book : currentBooks())
        if (book.id == *m_selectedBook)
            return book;
    return std::nullopt;
}

// Called at the start and whenever the project provider reports. The book subscription is replaced
// when the project's id changes; a mere change of the project's other data keeps it and just
// refreshes.
void CoverArtGeneratorScreen::watchBooks()
{
    const std::optional<protocol::Project> project = currentProject();
    const std::optional<Uuid> id = project ? std::optional(project->id) : std::nullopt;
    if (id != m_watchedProject || !id) {
        m_watchedProject = id;
        // Lets go of the former project's books first, so with no project left nothing keeps
        // reporting on the old list.
        m_booksWatch = Subscription();
        if (id)
            m_booksWatch = m_container.listen(projectBooksProvider(id), [this](const auto *, const auto &) { refreshBooks(); }, false);
    }
    refreshBooks();
}

// Refills the book box from the current list and puts the author's choice back by id, so a renamed
// or moved book stays chosen.
void CoverArtGeneratorScreen::refreshBooks()
{
    const protocol::RecordList<Book> books = currentBooks();
    m_bookSection->setVisible(!books.empty());
    // Clearing and filling moves the current index several times; none of these steps is a choice,
    // so the box stays silent until the end.
    m_bookBox->blockSignals(true);
    m_bookBox->clear();
    m_bookBox->addItem(tr("None"));
    for (const Book &book : books)
        m_bookBox->addItem(book.title, book.id.toString());
    // Index 0 is "None" and the books follow from 1, so the third book sits at 3. A chosen book
    // that is missing gives -1, which shows as "None" and starts the reset below.
    int at = 0;
    if (m_selectedBook)
        at = m_bookBox->findData(m_selectedBook->toString());
    m_bookBox->setCurrentIndex(std::max(at, 0));
    m_bookBox->blockSignals(false);
    if (m_selectedBook && at < 0) {
        // The chosen book left the project: the choice goes after this frame.
        QTimer::singleShot(0, this, [self = QPointer(this)] {
            // Checked again when the timer fires: by then the screen may be gone, the choice
            // cleared, or the book back in the list, and in those cases nothing is to be reset.
            if (!self || !self->m_selectedBook || self->targetBook())
                return;
            self->m_selectedBook.reset();
            self->refreshOutput();
        });
    }
    refreshOutput();
}

void CoverArtGeneratorScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A full layout is needed when the width crosses the narrow limit.
    if (isMobileScreen(window()->width()) != m_narrow)
        layOut();
    else
        refreshOutput();   // the settings line is cut to the new width
}

// Brings everything in line with the window's width and the flags. It is the call to make after
// changing m_controlsShown or m_historyShown, since it arranges the panes and then refreshes both
// of them.
void CoverArtGeneratorScreen::layOut()
{
    m_narrow = isMobileScreen(window()->width());
    showToolPanes(m_controls, m_divider, m_output, m_narrow, m_controlsShown, kCoverControlsWidth);
    m_dualRow->setDirection(m_narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_history->setNarrow(m_narrow);
    refreshControls();
    refreshOutput();
}

// Sets the controls from the members. It is safe to repeat in the sense that it holds no state of
// its own: calling it twice gives the same picture.
void CoverArtGeneratorScreen::refreshControls()
{
    const QColor primary = toolPrimaryColor(m_container);
    for (const auto &[caption, group] : m_chips) {
        const QString &value = *m_chipValues.at(caption);
        for (QPushButton *each : group) {
            // Compared by value rather than by the button's own checked state, so a restored
            // setting that matches no chip leaves the group with none marked.
            const bool on = each->property("chipValue").toString() == value;
            each->setChecked(on);
            each->setStyleSheet(chipStyle(primary, on));
        }
    }
    // Wide windows show both panes, so the way to the result is needed in narrow ones, and there
    // once a front picture exists.
    m_viewResult->setVisible(m_narrow && m_frontBase64.has_value());
    m_generate->setEnabled(!m_generating);
    showToolBusy(m_generate, m_generateSpinner, m_generating, m_generating ? tr("Generating...") : tr("Generate Cover"),
             common::Icon("auto_awesome", Qt::white, 18, common::DisabledLook::Same), 16);
    if (m_genreBox->currentText() != m_genre)
        m_genreBox->setCurrentText(m_genre);
    if (m_backCheck->isChecked() != m_wantBack) {
        // Without the blocker the box would report the change as the author's and start another
        // refresh.
        const QSignalBlocker quiet(m_backCheck);
        m_backCheck->setChecked(m_wantBack);
    }
}

// Chooses the output page by rank: a running generation comes first, then the open history, then a
// failure, then the empty page, and the result last. Each branch returns early, so a failure that
// arrives while the history is open appears after the history is closed.
void CoverArtGeneratorScreen::refreshOutput()
{
    if (m_generating) {
        m_waitLine->setText(m_wantBack ? tr("Generating front and back covers. This may take 40–80 seconds.") : tr("This may take 20–40 seconds."));
        m_output->setCurrentIndex(loadingPage);
        return;
    }
    if (m_historyShown) {
        m_history->showEntries(m_loadingHistory, m_entries);
        m_output->setCurrentIndex(historyPage);
        return;
    }
    if (m_failure) {
        m_errorLabel->setText(*m_failure);
        m_output->setCurrentIndex(errorPage);
        return;
    }
    if (!m_frontBase64 || !m_front) {
        m_output->setCurrentIndex(emptyPage);
        return;
    }
    // Two covers are shown when the back has both its text and its decoded image; a back cover
    // that failed leaves the single layout.
    const bool dual = m_backBase64 && m_backPicture;
    const bool hasBooks = !currentBooks().empty();
    const bool target = targetBook().has_value();
    m_resultTitle->setText(dual ? tr("Generated Covers") : tr("Generated Cover"));
    const QString line = m_artStyle + QStringLiteral(" · ") + m_genre + QStringLiteral(" · ") + m_mood;
    // 56 is the page's left and right margin, 28 each. An output 900 wide with actions of 400
    // leaves 444 for the line; with less than 120 left the line is still given 120, so that some
    // of it stays readable.
    const int room = m_output->width() - 56 - (m_narrow ? m_narrowActions->sizeHint().width() : m_wideActions->sizeHint().width());
    m_settingsLine->setText(m_settingsLine->fontMetrics().elidedText(line, Qt::ElideRight, qMax(120, room)));
    // The tooltip and the property hold the uncut line, since the label may show a shortened one.
    m_settingsLine->setToolTip(line);
    m_settingsLine->setProperty("fullText", line);
    m_wideActions->setVisible(!m_narrow);
    m_narrowActions->setVisible(m_narrow);
    m_headerSetCover->setVisible(!dual && hasBooks);
    m_headerSetCover->setText(target ? tr("Set as Front Cover") : tr("Set as Cover"));
    m_headerSetCover->setEnabled(!m_settingFront);
    m_single->setVisible(!dual);
    m_dual->setVisible(dual);
    // Taken from the format chosen now, not from the picture, so choosing another format also
    // reshapes the frame of a picture already shown.
    const double aspect = coverAspectRatio(m_format);
    if (!dual) {
        m_singleFrame->setPicture(m_front->image, aspect);
    } else {
        m_dualFront->setPicture(m_front->image, aspect);
        m_dualBack->setPicture(m_backPicture->image, aspect);
        m_dualSetFront->setText(target ? tr("Set as Front Cover") : tr("Set as Front Cover…"));
        m_dualSetBack->setText(target ? tr("Set as Back Cover") : tr("Set as Back Cover…"));
        m_dualSetFront->setEnabled(!m_settingFront);
        m_dualSetBack->setEnabled(!m_settingBack);
    }
    m_frontPromptBox->setVisible(m_frontPrompt.has_value());
    // The box is given its present open state back, so a refresh, which a mere resize can cause,
    // does not close a prompt the author is reading.
    if (m_frontPrompt)
        m_frontPromptBox->setContent(dual ? tr("Front cover prompt") : tr("Prompt used"), *m_frontPrompt, m_frontPromptBox->isOpen());
    m_backPromptBox->setVisible(dual && m_backPrompt.has_value());
    if (dual && m_backPrompt)
        m_backPromptBox->setContent(tr("Back cover prompt"), *m_backPrompt, m_backPromptBox->isOpen());
    m_output->setCurrentIndex(resultPage);
}

// Replaces text, prompt and image of one side together, so a picture is not left beside the prompt
// of another. Passing empty values clears the side. It shows nothing by itself: the caller
// refreshes afterwards.
void CoverArtGeneratorScreen::setPicture(bool back, std::optional<QString> base64, std::optional<QString> prompt,
                                         std::optional<CoverArtPicture> picture)
{
    if (back) {
        m_backBase64 = std::move(base64);
        m_backPrompt = std::move(prompt);
        m_backPicture = std::move(picture);
        // The false closes the box for the new picture; refreshOutput later keeps that state and
        // fills in the caption.
        m_backPromptBox->setContent(tr("Back cover prompt"), m_backPrompt.value_or(QString()), false);
    } else {
        m_frontBase64 = std::move(base64);
        m_frontPrompt = std::move(prompt);
        m_front = std::move(picture);
        m_frontPromptBox->setContent(QString(), m_frontPrompt.value_or(QString()), false);
    }
}

// Makes the front cover and, if wanted, a back cover after it. The old result is cleared first,
// the front is stored as soon as it is decoded, and the back is an extra whose failure is
// swallowed. Errors before that end in m_failure, which refreshOutput shows in place of a result.
QCoro::Task<> CoverArtGeneratorScreen::generate()
{
    if (m_generating)
        co_return;
    // Set before the first co_await, so a second click finds the flag and returns at once.
    m_generating = true;
    m_failure.reset();
    setPicture(false, std::nullopt, std::nullopt, std::nullopt);
    setPicture(true, std::nullopt, std::nullopt, std::nullopt);
    refreshControls();
    refreshOutput();

    QPointer<CoverArtGeneratorScreen> self(this);
    try {
        // Title and pen name are copied before the first wait and used for both requests, so both
        // covers name the same book even if the choice changes in between.
        const std::optional<Book> book = targetBook();
        const std::optional<QString> bookTitle = book ? std::optional(book->title) : std::nullopt;
        std::optional<QString> penName;
        // Held by name: the read's answer is a value, and the profile is read out of it.
        const auto profileRead = m_container.read(authorProfileProvider);
        if (const auto *profile = profileRead.valueOrNull(); profile && *profile)
            penName = (*profile)->penName;
        const std::optional<AiPlatform> platform =
            effectivePlatformForTool(currentApiKeyStatuses(m_container), currentToolPlatformPrefs(m_container), aiTools::kCoverArt, true);
        protocol::Client *client = m_container.read(clientProvider);
        if (!client)
            throw protocol::ClientError(tr("Not signed in"));
        const QString frontText = co_await client->coverArtGenerator.generateCoverArt(m_genre, m_mood, m_artStyle, m_palette, m_subjectText,
                                                                                      m_format, bookTitle, penName, platform);
        // Named locals, not a structured binding: g++ 12 loses those across a co_await.
        QString frontBase64;
        QString frontPrompt;
        std::tie(frontBase64, frontPrompt) = readGeneration(frontText);
        // The future keeps a name because it is read twice: once to wait without blocking the
        // screen, once for its result.
        const QFuture<DecodedPicture> frontDecoding = decodeOffThread(frontBase64);
        co_await frontDecoding;
        CoverArtPicture front = pictureOf(frontDecoding);
        // The wait may have outlived the screen; from here on members are touched.
        if (!self)
            co_return;
        setPicture(false, frontBase64, frontPrompt, std::move(front));
        // On a narrow window the controls would cover the new picture, so the output comes forward
        // when the closing layOut runs.
        if (m_narrow)
            m_controlsShown = false;
        if (m_wantBack) {
            // Its own try block keeps a failed back cover away from the outer handler, which would
            // put the error page over a good front cover.
            try {
                // The settings as they are now: the author may have changed them meanwhile.
                const QString backText = co_await client->coverArtGenerator.generateCoverArt(
                    m_genre, m_mood, m_artStyle, m_palette, m_subjectText, m_format, bookTitle, penName, platform, true);
                // Tested after each of the two waits, because the screen can close during the
                // request as well as during the decode.
                if (!self)
                    co_return;
                QString backBase64;
                QString backPrompt;
                std::tie(backBase64, backPrompt) = readGeneration(backText);
                const QFuture<DecodedPicture> backDecoding = decodeOffThread(backBase64);
                co_await backDecoding;
                CoverArtPicture backPicture = pictureOf(backDecoding);
                if (!self)
                    co_return;
                setPicture(true, backBase64, backPrompt, std::move(backPicture));
            } catch (...) {
                // The front cover stands alone.
            }
        }
        if (!self)
            co_return;
        // Whether a back cover exists is read from the stored text, so a requested one that failed
        // is not reported as made.
        AppEvent::fire<CoverArtGeneratedEvent>(m_container, m_genre, m_artStyle, bookTitle, m_backBase64.has_value());
        // Started and not waited for: the new cover is shown without waiting for the history list.
        loadHistory();
    } catch (...) {
        if (!self)
            co_return;
        m_failure = failureText(std::current_exception());
    }
    if (!self)
        co_return;
    // Success and failure meet here, so the buttons come back either way. layOut rather than a
    // refresh, because m_controlsShown may have changed.
    m_generating = false;
    layOut();
}

// Asks for a path and writes the front cover's PNG bytes there as the server sent them, without
// encoding the image again.
QCoro::Task<> CoverArtGeneratorScreen::download()
{
    if (!m_front)
        co_return;
    // Taken before the dialog opens, so a new generation started meanwhile cannot change or clear
    // what is saved.
    const QByteArray png = m_front->png;
    QPointer self(this);
    const SaveFileAsker ask = m_container.read(saveFileAskerProvider);
    SaveFileQuestion question{.title = tr("Save Cover Art"), .suggestedName = coverArtFileName(m_genre), .extension = QStringLiteral("png")};
    QCoro::Task<std::optional<QString>> asked = ask(this, std::move(question));
    const std::optional<QString> path = co_await std::move(asked);
    // No path or an empty one means there is nothing to write, and nothing is told.
    if (!self || !path || path->isEmpty())
        co_return;
    QSaveFile file(*path);
    // The steps stop at the first that fails. QSaveFile writes to a temporary file and puts it in
    // place on commit, so a short write leaves an existing file as it was.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(png) == png.size() && file.commit();
    // A file that was not written is told; one that was needs no word.
    if (!written)
        SnackBar::show(this, tr("Could not save the cover art: ") + file.errorString(), 0xFF8A4A4A, kNoticeDuration);
    co_return;
}

// Goes straight to the upload when a book is chosen; otherwise it asks for one, provided the
// project has books. With none, a click does nothing.
void CoverArtGeneratorScreen::handleSetCover(bool back)
{
    if (const std::optional<Book> target = targetBook()) {
        setCover(target->id, back);
        return;
    }
    if (!currentBooks().empty())
        showSetAsCoverSheet(back);
}

// Offers the project's books in a bottom sheet and starts the upload for the one clicked. The rows
// are built first and connected after the sheet is open, because their handlers need the sheet in
// order to dismiss it.
void CoverArtGeneratorScreen::showSetAsCoverSheet(bool back)
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const QColor ink = QColor::fromRgba(colors.ink);
    const QColor soft = QColor::fromRgba(colors.softInk);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("setAsCoverSheet"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 8, 24, 24);
    column->setSpacing(6);
    QLabel *heading = styledLabel(back ? tr("Set as Back Cover") : tr("Set as Front Cover"),
                                  QStringLiteral("font-size: 17px; font-weight: 700; color: %1;").arg(cssColor(ink)), content);
    heading->setObjectName(QStringLiteral("sheetHeading"));
    column->addWidget(heading);
    column->addWidget(styledLabel(tr("Select a book to apply this cover to."), QStringLiteral("font-size: 13px; color: %1;").arg(cssColor(soft)), content));
    column->addSpacing(6);
    BottomSheet *sheet = nullptr;
    std::vector<QPushButton *> rows;
    for (const Book &book : currentBooks()) {
        auto *row = new QPushButton(common::Icon("menu_book", soft, 18), asShownInMenu(book.title), content);
        row->setObjectName(QStringLiteral("sheetBook"));
        row->setCursor(Qt::PointingHandCursor);
        row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; border-radius: 8px; padding: 10px 8px; color: %1; font-size: 14px; }"
                                          "QPushButton:hover, QPushButton:focus { background: rgba(0, 0, 0, 14); }")
                               .arg(cssColor(ink)));
        column->addWidget(row);
        rows.push_back(row);
    }
    column->addStretch();
    sheet = BottomSheet::open(this, content, BottomSheet::Shares{0.45, 0.3, 0.9});
    // The handlers belong to this screen and hold the sheet weakly, as it may be gone before they
    // run.
    QPointer<BottomSheet> guard(sheet);
    size_t i = 0;
    // Walks the same list in the same order as the loop that made the rows, so rows[i] belongs to
    // this book; the two loops must stay alike.
    for (const Book &book : currentBooks()) {
        connect(rows[i++], &QPushButton::clicked, this, [this, guard, id = book.id, back] {
            if (guard)
                guard->dismiss();
            setCover(id, back);
        });
    }
    // The first book takes the focus, so the sheet can be used from the keyboard.
    if (!rows.empty())
        rows.front()->setFocus();
}

// Uploads the picture, then writes the path the server returns into a newly read copy of the book.
// In that order a failed upload leaves the book as it was. The outcome, good or bad, is told in a
// snack bar.
QCoro::Task<> CoverArtGeneratorScreen::setCover(Uuid bookId, bool back)
{
    const std::optional<CoverArtPicture> &picture = back ? m_backPicture : m_front;
    // Front and back have separate flags, so one can be set while the other is still going up; a
    // second click on the same side is dropped.
    bool &busy = back ? m_settingBack : m_settingFront;
    if (!picture || busy)
        co_return;
    busy = true;
    refreshOutput();
    // Taken now: a generation started meanwhile does not change what goes up.
    const QByteArray png = picture->png;
    const QString fileName = coverUploadName(back, QDateTime::currentMSecsSinceEpoch());
    QPointer<CoverArtGeneratorScreen> self(this);
    std::optional<QString> notice;
    bool failed = false;
    try {
        // Checked before the client is asked for, so an oversized picture costs no transfer and
        // the author reads the limit.
        if (const std::optional<QString> refusal = coverUploadRefusal(png.size()))
            throw CoverArtPictureError(refusal->toStdString());
        protocol::Client *client = m_container.read(clientProvider);
        if (!client)
            throw protocol::ClientError(tr("Not signed in"));
        const QString stored = co_await client->fileUpload.uploadCover(png, fileName);
        const std::optional<protocol::Project> project = currentProject();
        if (!project)
            throw BookNotFoundError("There is no current project.");
        // The book as the server holds it now: an edit made elsewhere since the list was read stays.
        const protocol::RecordList<Book> books = co_await client->projects.getBooksForProject(project->id);
        // Searched by id, since the title may have changed. A book deleted during the upload is
        // not found, and the attempt ends with an error instead of an update.
        const auto fresh = std::ranges::find(books, bookId, &Book::id);
        if (fresh == books.end())
            throw BookNotFoundError("The book is no longer in this project.");
        Book updated = *fresh;
        (back ? updated.backCoverPath : updated.frontCoverPath) = stored;
        const QString title = updated.title;
        co_await ProjectActions::updateBook(m_container, updated, project);
        notice = (back ? tr("Back cover set for \"") : tr("Front cover set for \"")) + title + u'"';
    } catch (...) {
        failed = true;
        // Failures join the normal path here, so the flag is cleared and the buttons are enabled
        // again after either outcome.
        notice = (back ? tr("Failed to set back cover: ") : tr("Failed to set cover: ")) + failureText(std::current_exception());
    }
    if (!self)
        co_return;
    SnackBar::show(this, *notice, failed ? 0xFF8A4A4A : 0xFF30344B, kNoticeDuration);
    (back ? m_settingBack : m_settingFront) = false;
    refreshOutput();
}

// The panel is opened before the request starts, so the author sees it at once and the loading
// state in it.
void CoverArtGeneratorScreen::showHistory()
{
    m_historyShown = true;
    layOut();
    loadHistory();
}

// Fetches the history into m_entries. It is called on opening the panel and after a generation; a
// call made while another is running returns without a second request.
QCoro::Task<> CoverArtGeneratorScreen::loadHistory()
{
    if (m_loadingHistory)
        co_return;
    m_loadingHistory = true;
    refreshOutput();
    QPointer<CoverArtGeneratorScreen> self(this);
    try {
        protocol::Client *client = m_container.read(clientProvider);
        // Without a client the list is left alone, and the loading flag is still cleared below.
        if (client) {
            protocol::RecordList<CoverArtGeneratorHistory> entries = co_await client->coverArtGenerator.getHistory();
            // The entries are assigned in one step after the answer has come, so a failed request
            // cannot leave a half-filled list.
            if (self)
                m_entries = std::move(entries);
        }
    } catch (...) {
        // The list stays as it was.
    }
    if (!self)
        co_return;
    m_loadingHistory = false;
    refreshOutput();
}

// Brings back an earlier generation with its picture, prompt and settings. The entry is taken by
// value because it must last through the decode, while the list it came from may be reloaded or
// shortened. No member but the counter changes until the decode is done.
QCoro::Task<> CoverArtGeneratorScreen::loadHistoryEntry(CoverArtGeneratorHistory entry)
{
    // Numbers the restores so that the latest wins: if entry A gets 1 and entry B gets 2 before A
    // is decoded, A finds 2 in m_restoring and gives up, whichever decode ends first.
    const quint64 restore = ++m_restoring;
    QPointer<CoverArtGeneratorScreen> self(this);
    std::optional<CoverArtPicture> picture;
    std::optional<QString> failure;
    try {
        const QFuture<DecodedPicture> decoding = decodeOffThread(entry.imageBase64);
        co_await decoding;
        picture = pictureOf(decoding);
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    if (!self || restore != m_restoring)
        co_return;   // gone, or another entry was chosen meanwhile
    // The entry is matched to a book by title. The first book with that title is taken when
    // several share it, and none is chosen when it was renamed or removed.
    std::optional<Uuid> book;
    if (entry.bookTitle)
        for (const Book &each : currentBooks())
            if (each.title == *entry.bookTitle) {
                book = each.id;
                break;
            }
    m_genre = entry.genre;
    m_mood = entry.mood;
    m_artStyle = entry.artStyle;
    m_palette = entry.colorPalette;
    m_format = entry.imageSize;
    m_subjectText = entry.mainSubject.value_or(QString());
    {
        // m_subjectText already holds the text, so the field need not report it back.
        const QSignalBlocker quiet(m_subject);
        m_subject->setPlainText(m_subjectText);
    }
    m_selectedBook = book;
    // A picture that is no PNG is told in place of the result, with the settings restored.
    m_failure = failure;
    // The side the entry does not belong to is cleared, so an earlier cover is not paired with the
    // restored one. On a failed decode the text is left out too, while the prompt is kept.
    if (entry.isBackCover) {
        setPicture(false, std::nullopt, std::nullopt, std::nullopt);
        setPicture(true, failure ? std::nullopt : std::optional(entry.imageBase64), entry.prompt, std::move(picture));
        m_wantBack = true;
    } else {
        setPicture(false, failure ? std::nullopt : std::optional(entry.imageBase64), entry.prompt, std::move(picture));
        setPicture(true, std::nullopt, std::nullopt, std::nullopt);
        m_wantBack = false;
    }
    m_historyShown = false;
    // After m_selectedBook has changed, the book box must be set from it; layOut then does the
    // chips, the genre box and the pages.
    refreshBooks();
    layOut();
}

// Hands the deletion to the confirm dialog as a callback, so the request goes out through the
// dialog and not from here. The entry is a copy, as its tile can be rebuilt while the dialog is
// open.
QCoro::Task<> CoverArtGeneratorScreen::deleteHistory(CoverArtGeneratorHistory entry)
{
    QPointer<CoverArtGeneratorScreen> self(this);
    const Uuid id = entry.id;
    // Named locals: the arguments live across the co_await.
    const std::function<QCoro::Task<>()> removal = [this, self, id]() -> QCoro::Task<> {
        protocol::Client *client = m_container.read(clientProvider);
        if (!client)
            co_return;
        co_await client->coverArtGenerator.deleteHistory(id);
        if (!self)
            co_return;
        // Reached after the server call returned without an exception, so a refused deletion keeps
        // the entry in the list. Removing it here spares another request for the whole history.
        std::erase_if(m_entries, [&](const CoverArtGeneratorHistory &each) { return each.id == id; });
        refreshOutput();
    };
    const QString title = tr("Delete history entry?");
    const QString message = tr("This generated-cover history entry will be permanently removed.");
    try {
        // Waited for inside this coroutine, so that the callback, the title and the message live
        // until the dialog is done with them.
        co_await ConfirmDeleteDialog::run(m_container, this, removal, title, message);
    } catch (...) {
        // Nothing is told; the entry stays.
    }
}

} // namespace brevadine::app

#include "moc_cover_art_screen.cpp"
