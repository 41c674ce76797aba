# cmake/Precompiled.cmake: the precompiled headers. Parsing Qt, nlohmann's JSON and the whole
# record set took most of each source's compile time. The libraries that read records reuse one
# precompiled header, made for brevadine_protocol, and the test programs that do another, made
# for protocol_tests (a precompiled header is hundreds of megabytes: one per target would fill
# the build folder).
set(BREVADINE_PRECOMPILED
    <any> <functional> <map> <memory> <optional> <string> <vector>
    <nlohmann/json.hpp> <QByteArray> <QHash> <QList> <QObject> <QPointer> <QString> <QUuid>
    ${PROJECT_BINARY_DIR}/protocol/generated/protocol/records.h)

# The widget library's own header adds the Qt widget, painting and coroutine headers most of its
# sources include (only headers outside this project: a change of ours rebuilds no more than it did).
set(BREVADINE_WIDGETS_PRECOMPILED
    <QApplication> <QBoxLayout> <QCheckBox> <QComboBox> <QFrame> <QKeyEvent> <QLabel> <QLineEdit>
    <QMenu> <QMouseEvent> <QPainter> <QPainterPath> <QPlainTextEdit> <QPushButton> <QRegularExpression>
    <QScrollArea> <QScrollBar> <QStackedWidget> <QTimer> <QToolButton> <QWidget> <QCoroSignal> <QCoroTask>)

# brevadine_precompile_host(target [headers...]): makes the precompiled header others reuse.
# The header is used only where the macros it saw are defined alike, so no target of the kind
# defines the per-library "<name>_EXPORTS" that shared libraries get (our symbols are all visible).
function(brevadine_precompile_host target)
    target_precompile_headers(${target} PRIVATE ${ARGN} ${BREVADINE_PRECOMPILED})
    set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
endfunction()

# brevadine_precompile_reuse(host targets...): the targets compile with the host's header.
function(brevadine_precompile_reuse host)
    foreach(target IN LISTS ARGN)
        target_precompile_headers(${target} REUSE_FROM ${host})
        set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
    endforeach()
endfunction()
