// app/screenplay/screenplay_project_start.cpp
#include "app/screenplay/screenplay_project_start.h"

#include "app/dialogs/screenplay_dialogs.h"
#include "app/state/tab_host.h"
#include "app/theme/brevadine_colors.h"
#include "common/icons/icon.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevadine::app {

namespace {

// Builds a project's entry card, whose six buttons each start a coroutine. The constructor first
// makes the buttons from one table, then finds them again by object name to connect their clicks,
// so the table's keys and the names in the connects must agree. A new screenplay and a new season
// go through dialogs, while the four imports share importScript and differ only in their kind. The
// screen or its workspace may vanish during a wait, so both are held in QPointers.
const QColor kOnFilled(0xFF, 0xFF, 0xFF);
const QColor kOnOutlined(0xC8, 0xCB, 0xE0);

struct StartButton
{
    const char *text;
    bool filled;
    const char *icon;
    // Becomes the button's object name. A key changed here but not in the constructor's connects
    // makes button() return null there, and the click does nothing.
    const char *key;
};

// Word and Markdown share one icon: both are documents of text.
const std::array<StartButton, 6> kButtons{{
    {"New screenplay", true, "add", "start-new-screenplay"},
    {"New season", false, "layers", "start-new-season"},
    {"Import FDX", false, "file_open", "import-fdx-screenplay"},
    {"Import Fountain", false, "text_snippet", "import-fountain-screenplay"},
    {"Import Markdown", false, "article", "import-markdown-screenplay"},
    {"Import Word", false, "article", "import-docx-screenplay"},
}};

} // namespace

ScreenplayProjectStart::ScreenplayProjectStart(ProviderContainer &container, TabHost *workspace, protocol::Uuid projectId,
                                               QWidget *parent)
    : QWidget(parent), m_container(container), m_workspace(workspace), m_projectId(projectId)
{
    setObjectName(QStringLiteral("screenplayProjectStart"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("screenplayStartCard"));
    card->setMaximumWidth(520);
    card->setStyleSheet(QStringLiteral("QFrame#screenplayStartCard { background: #23263A; border-radius: 12px; }"
                                       "QFrame#screenplayStartCard QLabel { color: #E6E7F0; }"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(10);
    auto *icon = new QLabel(card);
    icon->setPixmap(common::Icon("theaters", QColor(0x7C, 0x83, 0xFD), 36).pixmap(devicePixelRatioF()));
    column->addWidget(icon);
    auto *headline = new QLabel(tr("Start your screenplay"), card);
    QFont large = headline->font();
    // Scaled from the label's own font, so it follows the application's size: 10 pt becomes 14.5
    // pt.
    large.setPointSizeF(large.pointSizeF() * 1.45);
    large.setBold(true);
    headline->setFont(large);
    column->addWidget(headline);
    auto *intro = new QLabel(tr("Create a standalone script, or create a season first to organize episodes."), card);
    intro->setWordWrap(true);
    column->addWidget(intro);
    auto *row = new QWidget(card);
    // Three to a line: the card's width holds them, whatever the tab's.
    auto *grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    for (const StartButton &each : kButtons) {
        auto *button = new QPushButton(common::Icon(each.icon, each.filled ? kOnFilled : kOnOutlined, 18).toQIcon(), tr(each.text), row);
        button->setObjectName(QString::fromLatin1(each.key));
        button->setStyleSheet(each.filled ? QStringLiteral("QPushButton { background: #5B62E0; color: white; font-weight: bold; "
                                                           "border-radius: 6px; padding: 7px 14px; }")
                                          : QStringLiteral("QPushButton { background: transparent; color: #C8CBE0; border: 1px solid "
                                                           "#50557A; border-radius: 6px; padding: 7px 14px; }"
                                                           "QPushButton:focus { border-color: #7C83FD; }"));
        // Counted before the button is added, so it is the button's own index: the fourth has 3,
        // which puts it in row 1, column 0.
        const int at = grid->count();
        grid->addWidget(button, at / 3, at % 3);
    }
    column->addWidget(row);
    // Equal stretches above and below keep the card in the middle of a tall tab.
    outer->addStretch(1);
    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch(1);

    // The import lambdas copy this pointer and hand it on as importScript's view, which turns null
    // when the screen is destroyed.
    const QPointer<QWidget> self(this);
    connect(button(QStringLiteral("start-new-screenplay")), &QPushButton::clicked, this, [this] { newScreenplay(); });
    connect(button(QStringLiteral("start-new-season")), &QPushButton::clicked, this, [this] { newSeason(); });
    const std::array<std::pair<const char *, ScriptImportKind>, 4> imports{{
        {"import-fdx-screenplay", ScriptImportKind::fdx},
        {"import-fountain-screenplay", ScriptImportKind::fountain},
        {"import-markdown-screenplay", ScriptImportKind::markdown},
        {"import-docx-screenplay", ScriptImportKind::docx},
    }};
    // Each lambda keeps its own copy of the kind, since the array is gone once the constructor
    // returns.
    for (const auto &[key, kind] : imports)
        connect(button(QString::fromLatin1(key)), &QPushButton::clicked, this,
                [this, self, kind] { importScript(m_container, self, m_workspace, m_projectId, kind); });
}

// The search goes through all descendants, as the buttons sit two widgets deep, in the card's grid
// row. An unknown key gives null.
QPushButton *ScreenplayProjectStart::button(const QString &key) const
{
    return findChild<QPushButton *>(key);
}

void ScreenplayProjectStart::paintEvent(QPaintEvent *)
{
    // The colour is read from the provider at each paint, so no copy of it is kept here.
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(m_container.read(brevadineColorsProvider).editorBackground));
}

QCoro::Task<> ScreenplayProjectStart::newScreenplay()
{
    QPointer self(this);
    const std::optional<protocol::ScreenplayDocument> created = co_await NewScreenplayDialog::show(m_container, this, m_projectId);
    // The screen is tested first because m_workspace is its member and can't be read once it is
    // gone. An empty result means the dialog gave no document, so there is nothing to open.
    if (!self || !created || !m_workspace)
        co_return;
    m_workspace->openTab(WorkspaceTab(WorkspaceTabKind::screenplayDocument, created->id.toString(), created->title));
}

// Nothing of the screen is used after the wait, so no QPointer guards it.
QCoro::Task<> ScreenplayProjectStart::newSeason()
{
    // The season lists under the project in the tree; nothing opens here.
    co_await NewSeasonDialog::show(m_container, this, m_projectId, 0);
}

} // namespace brevadine::app

#include "moc_screenplay_project_start.cpp"
