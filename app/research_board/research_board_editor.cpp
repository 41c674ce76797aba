// app/research_board/research_board_editor.cpp
#include "app/research_board/research_board_editor.h"

#include "app/components/canvas_tab_header.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/dialogs/entity_link_picker.h"
#include "app/dialogs/rename_dialogs.h"
#include "app/local/clock_provider.h"
#include "app/research_board/board_pictures.h"
#include "app/research_board/board_surface.h"
#include "app/research_board/research_board_canvas.h"
#include "app/state/action_support.h"
#include "app/state/canvas_auto_save.h"
#include "app/state/planning_items.h"
#include "app/state/tab_host.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/theme/brevadine_theme.h"
#include "common/icons/icon.h"
#include "protocol/client/client.h"
#include "protocol/client/notice_text.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>

namespace brevadine::app {

namespace {

// Joins one board record to its canvas, header tools and saving, which the base class drives
// through the hooks given to the constructor and the overrides. The record's text is parsed into
// m_content, the canvas edits that in place and reports to m_saves, and a save turns it back into
// text. The header can stand without a canvas, so its commands test m_canvas first. Pictures from
// the picker, the clipboard or a drop are uploaded, and only then placed by their URL. A wait can
// outlive the tab, so coroutines that use the editor afterwards hold a QPointer and test it.
constexpr QRgb kMutedRed = 0xFFE57373;

QString errorOf(const std::exception_ptr &error)
{
    return protocol::noticeText(error);
}

// Null is allowed: qobject_cast gives null for it, so no focused widget counts as no text field.
// Spin boxes are named because they take the focus for the line edit inside them.
bool isTextField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
           || qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget);
}

} // namespace

// The hooks capture `this` before this class's own members are constructed, so they must not run
// until the base constructor has returned. They read m_canvas at each call and so follow a canvas
// that is replaced or dropped.
ResearchBoardEditor::ResearchBoardEditor(ProviderContainer &container, TabHost *workspace, protocol::ResearchBoard board,
                                         std::function<void()> onDeleted, QString tabId, QWidget *parent)
    : CanvasTabEditor(container, workspace, std::move(board), std::move(onDeleted), std::move(tabId), &ResearchBoardActions::saveResearchBoard,
                      {.setAutoSave = [this](bool on) { researchBoardAutoSaveProvider.notifier(m_container).setEnabled(on); },
                       .stamp = [this] { writeRecord(); },
                       .snapshot = [this] { return snapshotRecord(); },
                       .surface = [this]() -> QWidget * { return m_canvas ? m_canvas->surface() : nullptr; },
                       .savedText = tr("Board saved"),
                       .failedText = tr("Error saving board: ")},
                      parent)
{
    setObjectName(QStringLiteral("researchBoardEditor"));
    setAcceptDrops(true);
    buildHeader();
    // The auto-save setting lives in the container, not in this tab, so the header is redrawn by
    // this subscription whoever changed it. The flag itself is read afresh in autoSaveOn() and not
    // kept here.
    m_autoSaveWatch = m_container.listen(researchBoardAutoSaveProvider, [this](const auto *, const bool &) { showHeader(); }, false);
    // Last, once the header and search field exist for makeCanvas() to read. It belongs in this
    // body and not in the base constructor, where virtual calls would not reach the overrides of
    // this class.
    openView();
}

// The view is ended here, while the members and overrides of this class still exist. In the base
// destructor a virtual call would no longer arrive here, and m_content would already be destroyed.
ResearchBoardEditor::~ResearchBoardEditor()
{
    endView();
}

bool ResearchBoardEditor::autoSaveOn() const
{
    return m_container.read(researchBoardAutoSaveProvider);
}

void ResearchBoardEditor::readRecordContent()
{
    // A record without content is read as empty text, which is an empty board. Broken text throws
    // before the assignment, so m_content is never left half filled.
    m_content = ResearchBoardContent::deserialize(m_record.content.value_or(QString()));
    refreshEntityLinkTitles(m_container, m_content);   // newer titles go with the next save
}

QString ResearchBoardEditor::unreadableText() const
{
    return tr("This research board could not be read, so it is neither shown nor saved: ");
}

QString ResearchBoardEditor::replacedText() const
{
    return tr("“%1” was replaced by the version saved on another device. The board this device had is in the new "
              "research board “%2” beside it.");
}

QWidget *ResearchBoardEditor::makeCanvas()
{
    BoardCanvasCallbacks callbacks;
    // The argument is ignored because the canvas edits m_content itself; only the fact of the
    // change has to reach m_saves.
    callbacks.onChanged = [this](ResearchBoardContent &) { m_saves.changed(); };
    callbacks.onSettled = [this] { m_saves.settled(); };
    callbacks.onOpenTab = [this](const WorkspaceTab &tab) {
        if (m_workspace)
            m_workspace->openTab(tab);
    };
    // After the await only the local result is used, neither the editor nor the captures. A
    // cancelled pick comes back as nullopt and is passed on as such.
    callbacks.pickAndUploadImage = [this]() -> QCoro::Task<std::optional<QString>> {
        std::optional<UploadedBoardImage> uploaded = co_await pickAndUploadBoardImage(m_container, this, m_record.id.toString());
        co_return uploaded ? std::optional(uploaded->url) : std::nullopt;
    };
    callbacks.pickEntityLink = [this]() { return showEntityLinkPicker(m_container, this); };
    callbacks.confirmDelete = [this](QString title, QString message) -> QCoro::Task<bool> {
        return ConfirmDeleteDialog::show(m_container, this, std::move(title), std::move(message));
    };
    // The metadata request needs only the container, so its callback captures that pointer and
    // does not depend on the editor.
    ProviderContainer *container = &m_container;
    callbacks.scrapeMetadata = [container](QString url) { return serverClient(*container).researchBoard.scrapeMetadata(url); };
    callbacks.showNotice = [this](const QString &text) { showNotice(text); };
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const QColor primary = BrevadineTheme::lightEditorial(m_container.read(accentColorProvider), colors).primary;
    m_canvas = new ResearchBoardCanvas(m_content, std::move(callbacks), primary, m_record.id.toString(), this);
    // Snap and search belong to the header, which outlasts a single canvas. A new canvas must be
    // given both, or it would disagree with the pressed button and the text in the field.
    m_canvas->setSnapToGrid(m_snap);
    m_canvas->setSearchQuery(m_search ? m_search->text() : QString());
    return m_canvas;
}

void ResearchBoardEditor::buildHeader()
{
    const BrevadineColors colors = m_container.read(brevadineColorsProvider);
    const QColor primary = BrevadineTheme::lightEditorial(m_container.read(accentColorProvider), colors).primary;
    m_header = new CanvasTabHeader(colors, QStringLiteral("researchBoard"), this);
    connect(m_header->renameButton(), &QToolButton::clicked, this, [this] { rename(); });

    auto *addNote = canvasHeaderButton(QStringLiteral("addNoteButton"), QStringLiteral("note_add"), tr("Add Note"), Qt::white, m_header);
    connect(addNote, &QToolButton::clicked, this, [this] { if (m_canvas) m_canvas->addElement(ElementType::text, QPointF(0, 0)); });
    auto *addGroup = canvasHeaderButton(QStringLiteral("addGroupButton"), QStringLiteral("group_work"), tr("Add Group"), Qt::white, m_header);
    connect(addGroup, &QToolButton::clicked, this, [this] { if (m_canvas) m_canvas->addElement(ElementType::group, QPointF(0, 0)); });
    auto *addImage = canvasHeaderButton(QStringLiteral("addImageButton"), QStringLiteral("add_photo_alternate"), tr("Add Image"), Qt::white, m_header);
    // `this->` is needed: the local button of the same name hides the member function. The delete
    // button below has the same clash with remove().
    connect(addImage, &QToolButton::clicked, this, [this] { this->addImage(); });
    auto *addShape = canvasHeaderButton(QStringLiteral("addShapeButton"), QStringLiteral("category"), tr("Add Shape"), Qt::white, m_header);
    addShape->setPopupMode(QToolButton::InstantPopup);
    auto *shapes = new QMenu(addShape);
    shapes->setObjectName(QStringLiteral("addShapeMenu"));
    const std::pair<const char *, const char *> kinds[] = {{"Rectangle", "rectangle"}, {"Ellipse", "ellipse"}, {"Arrow", "arrow"}, {"Line", "line"}};
    for (const auto &[label, kind] : kinds)
        shapes->addAction(tr(label), this, [this, kind = QString::fromLatin1(kind)] { if (m_canvas) m_canvas->addShapeElement(kind, std::nullopt); });
    addShape->setMenu(shapes);
    auto *link = canvasHeaderButton(QStringLiteral("linkEntityButton"), QStringLiteral("link"), tr("Link Entity"), Qt::white, m_header);
    connect(link, &QToolButton::clicked, this, [this] {
        // The lambda captures nothing and takes the editor as a parameter, because parameters are
        // kept in the coroutine's frame while captures would vanish with the temporary closure at
        // the first suspension. After the picker closes, the guard, the choice and the canvas are
        // tested in that order, since reading m_canvas needs a living editor.
        [](ResearchBoardEditor *self) -> QCoro::Task<> {
            QPointer guard(self);
            const std::optional<EntityLinkTarget> target = co_await showEntityLinkPicker(self->m_container, self);
            if (guard && target && guard->m_canvas)
                guard->m_canvas->addEntityLinkElement(*target, std::nullopt);
        }(this);
    });
    m_snapButton = canvasHeaderButton(QStringLiteral("snapToGridButton"), QStringLiteral("grid_on"), tr("Snap to grid"), Qt::white, m_header);
    m_snapButton->setCheckable(true);
    connect(m_snapButton, &QToolButton::toggled, this, [this, primary](bool on) {
        // Kept in m_snap even when there is no canvas, so that the next one made starts with the
        // same setting.
        m_snap = on;
        m_snapButton->setIcon(common::Icon(QStringLiteral("grid_on"), on ? primary : QColor(Qt::white), 20));
        if (m_canvas)
            m_canvas->setSnapToGrid(on);
    });
    auto *arrange = canvasHeaderButton(QStringLiteral("autoArrangeButton"), QStringLiteral("auto_awesome_mosaic"), tr("Auto arrange"), Qt::white, m_header);
    connect(arrange, &QToolButton::clicked, this, [this] { if (m_canvas) m_canvas->autoArrange(); });
    auto *remove = canvasHeaderButton(QStringLiteral("deleteResearchBoardButton"), QStringLiteral("delete_outline"), tr("Delete research board"),
                                      QColor::fromRgba(kMutedRed), m_header);
    connect(remove, &QToolButton::clicked, this, [this] { this->remove(); });
    for (QToolButton *button : {addNote, addGroup, addImage, addShape, link, m_snapButton, arrange, remove})
        m_header->addTool(button);

    m_search = new QLineEdit(m_header);
    m_search->setObjectName(QStringLiteral("boardSearchField"));
    m_search->setPlaceholderText(tr("Search board"));
    m_search->setFixedWidth(200);
    m_search->addAction(common::Icon(QStringLiteral("search"), QColor::fromRgba(colors.mist), 16), QLineEdit::LeadingPosition);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: rgba(255,255,255,20); border-radius: 6px; padding: 3px; }"));
    m_clearSearch = canvasHeaderButton(QStringLiteral("clearSearchButton"), QStringLiteral("close"), tr("Clear search"), Qt::white, m_header);
    m_clearSearch->setIconSize(QSize(14, 14));
    m_clearSearch->hide();
    // The one place that reacts to the search text. The clear button merely empties the field, and
    // this handler then hides the button and resets the canvas's query.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_clearSearch->setVisible(!text.isEmpty());
        if (m_canvas)
            m_canvas->setSearchQuery(text);
    });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { if (m_canvas) m_canvas->centerNextMatch(m_search->text()); });
    connect(m_clearSearch, &QToolButton::clicked, this, [this] { m_search->clear(); });
    m_header->addTool(m_search);
    m_header->addTool(m_clearSearch);
    addSaveState();
}

// Brings the whole record up to date at once, serializing on the calling thread. snapshotRecord()
// is the counterpart that puts off the text and leaves m_record.content as it was.
void ResearchBoardEditor::writeRecord()
{
    m_record.content = m_content.serialize();
    m_record.updatedAt = m_container.read(clockProvider)->currentTime();
}

std::function<QString()> ResearchBoardEditor::snapshotRecord()
{
    m_record.updatedAt = m_container.read(clockProvider)->currentTime();
    // The closure owns a copy of the content and touches no member, so it can run on another
    // thread while the canvas goes on editing m_content. The text is that of this moment, matching
    // the time just stamped.
    return [content = m_content] { return content.serialize(); };
}

void ResearchBoardEditor::setBoard(protocol::ResearchBoard board)
{
    // For an unreadable board m_content does not hold what the record says, so the record's own
    // text stands for it. Serializing m_content there would pass off an empty board as the current
    // one.
    const QString shown = m_unreadable ? m_record.content.value_or(QString()) : m_content.serialize();
    takeRecord(std::move(board), shown);
}

void ResearchBoardEditor::takeContentInCanvas()
{
    // Requires a canvas: m_canvas is used without a test. m_content must already hold the new
    // board, since nothing is passed along.
    m_canvas->takeContent();
}

QCoro::Task<> ResearchBoardEditor::rename()
{
    // The editor can be destroyed while the dialog is open. `stored` lives in the coroutine's
    // frame and stays valid, but members may be read only after this pointer has been tested.
    QPointer self(this);
    // Written on the version this tab last stored, with that content: another device's newer
    // content is kept, and the tab's unsaved work follows in its own save.
    protocol::ResearchBoard stored = m_saves.stored();
    const BrevadineDialog::Result renamed = co_await RenameResearchBoardDialog::show(m_container, this, stored);
    if (self && renamed.value_or(false)) {
        // Only the name is taken over. Assigning the whole of `stored` would put the last saved
        // content and time over those of the open record. A dialog dismissed without a result
        // counts as false and changes nothing.
        m_record.name = stored.name;
        showHeader();
        if (m_workspace)
            m_workspace->updateTabTitle(m_tabId, m_record.name);
    }
}

QCoro::Task<> ResearchBoardEditor::remove()
{
    return removeRecord(tr("Delete Research Board"),
                        tr("Are you sure you want to delete \"%1\"? This cannot be undone.").arg(m_record.name),
                        &ResearchBoardActions::deleteResearchBoard, tr("Error deleting board: "));
}

// --- pictures --------------------------------------------------------------------------------

QCoro::Task<> ResearchBoardEditor::addImage()
{
    QPointer self(this);
    try {
        const std::optional<UploadedBoardImage> uploaded = co_await pickAndUploadBoardImage(m_container, this, m_record.id.toString());
        // The editor can survive the upload while its canvas does not, so both are tested. A
        // cancelled pick has no value and ends silently; only an exception gives a notice.
        if (self && uploaded && m_canvas)
            m_canvas->addImageElement(std::nullopt, uploaded->url);
    } catch (const std::exception &) {
        if (self)
            showNotice(tr("Failed to upload image: ") + errorOf(std::current_exception()));
    }
}

// Image and prefix are taken by value, as references could dangle once the coroutine suspends.
// Upload failures end here as a notice, so addDroppedFiles() carries on with its next file.
QCoro::Task<> ResearchBoardEditor::uploadAndAdd(PickedImage image, QString failurePrefix)
{
    QPointer self(this);
    try {
        const UploadedBoardImage uploaded = co_await uploadBoardImage(m_container, m_record.id.toString(), std::move(image));
        if (self && m_canvas)
            m_canvas->addImageElement(std::nullopt, uploaded.url);
    } catch (const std::exception &) {
        if (self)
            showNotice(failurePrefix + errorOf(std::current_exception()));
    }
}

QCoro::Task<> ResearchBoardEditor::pasteImage()
{
    std::optional<PickedImage> image;
    try {
        // Read before any suspension, so the picture is the one on the clipboard when the command
        // was given. No picture is not an error and ends quietly below.
        image = imageFromClipboard();
    } catch (const std::exception &error) {
        showNotice(tr("Failed to paste image: ") + QString::fromUtf8(error.what()));
        co_return;
    }
    if (!image)
        co_return;
    co_await uploadAndAdd(std::move(*image), tr("Failed to paste image: "));
}

// `carried` runs parallel to `paths` and may be shorter or have empty entries, for which the file
// is read instead. With two paths and one non-empty entry, the first uses its bytes and the second
// is read from its path. Skipped names still use up their index, which keeps the two lists
// aligned.
QCoro::Task<> ResearchBoardEditor::addDroppedFiles(QStringList paths, std::vector<QByteArray> carried)
{
    QPointer self(this);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString name = boardDropName(paths[i]);
        if (!isBoardPictureName(name))
            continue;
        PickedImage image;
        image.fileName = name;
        try {
            if (size_t(i) < carried.size() && !carried[size_t(i)].isEmpty()) {
                // Carried bytes are checked against the limit here; exactly the limit passes. The
                // exception is caught just below, so an oversized picture costs one notice and the
                // loop goes on.
                if (carried[size_t(i)].size() > kMaxBoardImageBytes)
                    throw BoardPictureRefused(tr("the picture is larger than %1 MB").arg(kMaxBoardImageBytes / (1024 * 1024)).toStdString());
                image.bytes = carried[size_t(i)];
            } else {
                image.bytes = readBoardPictureFile(paths[i]);
            }
        } catch (const std::exception &error) {
            showNotice(tr("Failed to add dropped image: ") + QString::fromUtf8(error.what()));
            continue;
        }
        co_await uploadAndAdd(std::move(image), tr("Failed to add dropped image: "));
        // Each turn uses members, so the loop must stop as soon as the editor is gone.
        if (!self)
            co_return;
    }
}

void ResearchBoardEditor::keyPressEvent(QKeyEvent *event)
{
    // The second test also takes V with Control or Meta when further modifiers are held, such as
    // Ctrl+Shift+V. With the focus in a text field the key goes on to the base handler, so no
    // picture is pasted on the board while the user types.
    if (event->matches(QKeySequence::Paste) || (event->key() == Qt::Key_V && event->modifiers().testAnyFlags(Qt::ControlModifier | Qt::MetaModifier))) {
        if (!isTextField(QApplication::focusWidget())) {
            pasteImage();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void ResearchBoardEditor::dragEnterEvent(QDragEnterEvent *event)
{
    // Without this acceptance Qt would deliver no drop. Names are not examined yet;
    // addDroppedFiles() leaves out what is not a picture.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ResearchBoardEditor::dropEvent(QDropEvent *event)
{
    // The mime data is valid only during this event, while the uploads outlast it, so the paths
    // are copied out before the coroutine starts.
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        paths.push_back(url.isLocalFile() ? url.toLocalFile() : url.toString());
    event->acceptProposedAction();
    addDroppedFiles(paths);
}

} // namespace brevadine::app

#include "moc_research_board_editor.cpp"
