// richtext/editor/config/editor_config.h: the options of a rich-text editor view. Each option is
// declared once below, with its type and default; the record, its patch and copyWith come from that
// one list, so adding an option is adding a row. Many options are carried for callers that pass
// them and read nowhere in this program (see the row comments).
#pragma once

#include "richtext/document/search_config.h"
#include "richtext/editor/raw_editor/keyboard_shortcuts.h"
#include "richtext/editor/widgets/default_styles.h"
#include "richtext/editor/widgets/link.h"
#include "richtext/editor/widgets/text/text_line.h"

#include <QKeyCombination>
#include <QMarginsF>
#include <QPalette>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QKeyEvent;
class QMimeData;
class QWidget;

namespace brevadine::richtext {

class RichKeyboardListener;
class RichRawEditor;
struct GestureDetails;

// A shortcut typed as a character (or a space) that runs a handler on the controller.
struct CharacterShortcutEvent
{
    QString key;
    QString character;
    std::function<bool(RichController &controller)> handler;
};
using SpaceShortcutEvent = CharacterShortcutEvent;

enum class TextCapitalization { None, Words, Sentences, Characters };
enum class TextInputAction { Newline, Done, Next, Search, Send };
enum class Brightness { Light, Dark };
enum class ScrollPhysicsKind { Clamping, Bouncing, NeverScrollable };
// The look of the selection's handles and toolbar: Apple's or everyone else's.
enum class SelectionControlsKind { Standard, Apple };

// Colours of the caret and the selection, when the caller sets them.
struct TextSelectionTheme
{
    QColor cursorColor;
    QColor selectionColor;
    QColor selectionHandleColor;
};

struct ContentInsertionConfiguration
{
    QStringList allowedMimeTypes;
    std::function<void(const QMimeData &content)> onContentInserted;
};

// The key of an editor's raw editor: whoever holds it finds the raw editor built with it last.
struct EditorKey
{
    QPointer<RichRawEditor> currentState;
    [[nodiscard]] QString toString() const;   // "[GlobalKey#" + an id of the key + "]"
};

using KeyPressedHandler = std::function<std::optional<bool>(QKeyEvent *event, const Node *line)>;
using ContextMenuBuilderFunction = std::function<QWidget *(QWidget *parent, RichRawEditor &state)>;
using LinkActionPicker = std::function<LinkMenuAction(const QString &link, const Node *node)>;
using LeadingBlockBuilder = std::function<QWidget *(const Node &node)>;
using GestureHook = std::function<bool(const GestureDetails &details)>;
using CustomActions = std::map<EditorIntent::Kind, std::function<bool(const EditorIntent &intent)>>;

// type, name, default; "fixed" rows always keep their default in this program, "carried" rows are
// only carried and copied.
#define BREVADINE_RICH_EDITOR_OPTIONS(X)                                                                               \
    X(std::optional<QString>, placeholder, std::nullopt)                                                               \
    X(QList<CharacterShortcutEvent>, characterShortcutEvents, {})                                                      \
    X(QList<SpaceShortcutEvent>, spaceShortcutEvents, {})                                                              \
    X(KeyPressedHandler, onKeyPressed, {})                                                                             \
    X(std::optional<bool>, checkBoxReadOnly, std::nullopt)            /* fixed */                                      \
    X(bool, disableClipboard, false)                                  /* fixed */                                      \
    X(bool, scrollable, true)                                                                                          \
    X(double, scrollBottomInset, 0.0)                                                                                  \
    X(bool, enableAlwaysIndentOnTab, false)                           /* fixed */                                      \
    X(QMarginsF, padding, {})                                                                                          \
    X(bool, autoFocus, false)                                                                                          \
    X(bool, onTapOutsideEnabled, true)                                /* fixed */                                      \
    X(std::function<void()>, onTapOutside, {})                        /* fixed */                                      \
    X(std::optional<bool>, showCursor, std::nullopt)                  /* none: shown */                                \
    X(std::optional<bool>, paintCursorAboveText, std::nullopt)        /* carried: the platform decides */              \
    X(Qt::CursorShape, readOnlyMouseCursor, Qt::IBeamCursor)          /* fixed */                                      \
    X(bool, enableInteractiveSelection, true)                         /* fixed */                                      \
    X(bool, enableSelectionToolbar, true)                             /* fixed */                                      \
    X(std::optional<double>, minHeight, std::nullopt)                 /* carried */                                    \
    X(std::optional<double>, maxHeight, std::nullopt)                 /* carried */                                    \
    X(std::optional<double>, maxContentWidth, std::nullopt)                                                            \
    X(std::optional<DefaultStyles>, customStyles, std::nullopt)                                                        \
    X(bool, expands, false)                                           /* fixed */                                      \
    X(TextCapitalization, textCapitalization, TextCapitalization::Sentences)                                           \
    X(std::optional<Brightness>, keyboardAppearance, std::nullopt)                                                     \
    X(std::optional<ScrollPhysicsKind>, scrollPhysics, std::nullopt)  /* fixed */                                      \
    X(std::optional<QList<EmbedBuilder>>, embedBuilders, std::nullopt)                                                 \
    X(std::optional<EmbedBuilder>, unknownEmbedBuilder, std::nullopt)                                                  \
    X(CustomStyleBuilder, customStyleBuilder, {})                                                                      \
    X(CustomRecognizerBuilder, customRecognizerBuilder, {})                                                            \
    X(TextSpanBuilder, textSpanBuilder, defaultSpanBuilder)                                                            \
    X(RichSearchConfig, searchConfig, {})                                                                              \
    X(LinkActionPicker, linkActionPickerDelegate, defaultLinkActionPickerDelegate)                                     \
    X(bool, floatingCursorDisabled, false)                                                                             \
    X(std::optional<SelectionControlsKind>, textSelectionControls, std::nullopt) /* carried: the platform's */         \
    X(std::optional<std::vector<ShortcutRow>>, customShortcuts, std::nullopt)    /* fixed */                           \
    X(std::optional<CustomActions>, customActions, std::nullopt)      /* fixed */                                      \
    X(bool, detectWordBoundary, true)                                 /* carried */                                    \
    X(QStringList, customLinkPrefixes, {})                                                                             \
    X(std::optional<QPalette>, dialogTheme, std::nullopt)             /* fixed */                                      \
    X(std::optional<ContentInsertionConfiguration>, contentInsertionConfiguration, std::nullopt) /* fixed */           \
    X(std::shared_ptr<EditorKey>, editorKey, nullptr)                 /* none: the editor makes its own */             \
    X(std::shared_ptr<RichKeyboardListener>, keyboardListener, nullptr) /* shared by many editors; none: their own */ \
    X(std::optional<TextSelectionTheme>, textSelectionThemeData, std::nullopt)                                         \
    X(bool, requestKeyboardFocusOnCheckListChanged, false)            /* fixed */                                      \
    X(TextInputAction, textInputAction, TextInputAction::Newline)                                                      \
    X(bool, enableScribble, false)                                    /* fixed */                                      \
    X(std::function<void()>, onScribbleActivated, {})                 /* carried */                                    \
    X(std::optional<QMarginsF>, scribbleAreaInsets, std::nullopt)     /* carried */                                    \
    X(std::optional<ContextMenuBuilderFunction>, contextMenuBuilder, std::nullopt) /* none: the raw editor's */        \
    X(std::optional<LeadingBlockBuilder>, customLeadingBlockBuilder, std::nullopt) /* fixed */                         \
    X(std::function<void(const QString &url)>, onLaunchUrl, {})       /* fixed */                                      \
    X(std::function<void(TextInputAction)>, onPerformAction, {})      /* carried */                                    \
    X(GestureHook, onTapDown, {})                                     /* carried */                                    \
    X(GestureHook, onTapUp, {})                                       /* carried */

// Every option's patch: not given (keep), or given; an optional option given as an empty optional
// is cleared.
struct RichEditorConfigPatch
{
#define BREVADINE_PATCH_FIELD(type, name, fallback) std::optional<type> name;
    BREVADINE_RICH_EDITOR_OPTIONS(BREVADINE_PATCH_FIELD)
#undef BREVADINE_PATCH_FIELD
};

class RichEditorConfig
{
public:
#define BREVADINE_CONFIG_FIELD(type, name, fallback) type name = fallback;
    BREVADINE_RICH_EDITOR_OPTIONS(BREVADINE_CONFIG_FIELD)
#undef BREVADINE_CONFIG_FIELD

    [[nodiscard]] RichEditorConfig copyWith(const RichEditorConfigPatch &patch) const;
};

} // namespace brevadine::richtext
