// app/support/attachments.cpp
#include "app/support/attachments.h"

#include "app/dialogs/dialog_style.h"
#include "app/dialogs/file_dialog_awaiter.h"
#include "common/icons/icon.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>

namespace brevadine::app {

// Checks files before they are attached, asks for them with a file dialog, and shows pending and
// stored attachments as chips. Picked paths come back from the dialog unchecked; admitFiles runs
// each one it reaches through attachmentRefusal and counts it against the limit. A stored
// attachment keeps its address as received, and the address is checked against the server's base
// when the chip is clicked.
QString attachmentLimitText()
{
    // Decimal megabytes by whole-number division: 2,000,000 gives "2 MB", and a limit of 2,500,000
    // would read the same.
    return QStringLiteral("%1 MB").arg(kMaxAttachmentBytes / 1'000'000);
}

std::optional<QString> attachmentRefusal(const QString &path)
{
    const QFileInfo file(path);
    // Comes before the size check, so that a missing path or a folder gets its own message and is
    // not judged by size.
    if (!file.exists() || !file.isFile())
        return QObject::tr("“%1” is not a file that can be attached").arg(file.fileName());
    // A file of exactly the limit is accepted.
    if (file.size() > kMaxAttachmentBytes)
        return QObject::tr("“%1” is larger than the %2 a file may have").arg(file.fileName(), attachmentLimitText());
    return std::nullopt;
}

// A file refused by itself takes up no place. With 9 pending and three good files, the first is
// added, the second brings the limit message and the third is not looked at.
PickedFiles admitFiles(const QStringList &paths, qsizetype alreadyPending)
{
    PickedFiles picked;
    qsizetype count = alreadyPending;
    for (const QString &path : paths) {
        if (const std::optional<QString> refusal = attachmentRefusal(path)) {
            picked.refused << *refusal;
            continue;
        }
        if (count >= kMaxAttachmentFiles) {
            picked.refused << QObject::tr("At most %1 files can be attached").arg(kMaxAttachmentFiles);
            // Stops here so that the limit is reported once and not for each remaining path.
            break;
        }
        picked.added.push_back(PendingFile{path, QFileInfo(path).fileName()});
        ++count;
    }
    return picked;
}

QCoro::Task<QStringList> pickAttachments(std::shared_ptr<FileDialogFolder> folder, QWidget *parent)
{
    auto *dialog = new QFileDialog(parent, QObject::tr("Add Attachment"));
    dialog->setObjectName(QStringLiteral("attachmentPicker"));
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QCoro::Task<QStringList> asked = runFileDialog(dialog, std::move(folder));
    co_return co_await std::move(asked);
}

std::optional<QUrl> openableAttachmentUrl(const QString &fileUrl, const QString &serverBase)
{
    const QUrl base(serverBase);
    const QUrl given(fileUrl.trimmed());
    // An empty address is turned away, since resolving it would give the base itself.
    if (!base.isValid() || !given.isValid() || fileUrl.trimmed().isEmpty())
        return std::nullopt;
    // The checks below must use the resolved address: a relative path takes over the server's
    // scheme, host and port, while one starting with two slashes can name another host.
    const QUrl address = base.resolved(given);
    const QString scheme = address.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    // A port left out counts as the scheme's default, so an https address with port 443 written
    // out matches a base without one, and port 8443 does not.
    const int defaultPort = scheme == u"https" ? 443 : 80;
    if (scheme != base.scheme().toLower() || address.host().compare(base.host(), Qt::CaseInsensitive) != 0
        || address.port(defaultPort) != base.port(base.scheme().toLower() == u"https" ? 443 : 80) || !address.userInfo().isEmpty())
        return std::nullopt;
    return address;
}

PendingAttachmentChip::PendingAttachmentChip(const QColor &ink, const QString &name, std::function<void()> remove, QWidget *parent)
    : QWidget(parent), m_remove(new QToolButton(this))
{
    setObjectName(QStringLiteral("pendingAttachmentChip"));
    setProperty("fileName", name);
    // Without this a QWidget subclass does not paint the background and border of its style sheet.
    setAttribute(Qt::WA_StyledBackground);
    // The selector names the chip, so the border and background are not passed on to the label and
    // button inside it.
    setStyleSheet(QStringLiteral("QWidget#pendingAttachmentChip { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(cssColor(withOpacity(ink, 0.05)), cssColor(withOpacity(ink, 0.14))));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 3, 4, 3);
    row->setSpacing(4);
    auto *clip = new QLabel(this);
    clip->setPixmap(common::Icon("attach_file", withOpacity(ink, 0.6), 14).pixmap());
    row->addWidget(clip);
    auto *label = new QLabel(name, this);
    label->setObjectName(QStringLiteral("pendingAttachmentName"));
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; background: transparent; border: none;").arg(cssColor(withOpacity(ink, 0.85))));
    row->addWidget(label);
    m_remove->setObjectName(QStringLiteral("removeAttachment"));
    m_remove->setIcon(common::Icon("close", withOpacity(ink, 0.55), 14));
    m_remove->setIconSize(QSize(14, 14));
    m_remove->setAutoRaise(true);
    m_remove->setToolTip(tr("Remove"));
    m_remove->setCursor(Qt::PointingHandCursor);
    // The lambda drops the signal's checked flag. `remove` must hold a function, as calling an
    // empty std::function throws. The chip does not delete itself; that is left to the callback.
    connect(m_remove, &QToolButton::clicked, this, [remove = std::move(remove)] { remove(); });
    row->addWidget(m_remove);
}

// Both addresses are stored unchecked, so an unusable one still shows a normal chip.
AttachmentChip::AttachmentChip(const QColor &primary, const QString &fileName, QString fileUrl, QString serverBase, QWidget *parent)
    : QToolButton(parent), m_fileUrl(std::move(fileUrl)), m_serverBase(std::move(serverBase))
{
    setObjectName(QStringLiteral("attachmentChip"));
    setText(fileName);
    setIcon(common::Icon("open_in_new", primary, 14));
    setIconSize(QSize(14, 14));
    // A tool button shows its icon alone by default, which would hide the file name.
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setToolTip(tr("Open attachment"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setStyleSheet(QStringLiteral("QToolButton { background: %1; color: %2; border: 1px solid %3; border-radius: 12px;"
                                 " padding: 3px 10px; font-size: 12px; }"
                                 " QToolButton:focus, QToolButton:hover { background: %4; }")
                      .arg(cssColor(withOpacity(primary, 0.06)), cssColor(primary), cssColor(withOpacity(primary, 0.3)),
                           cssColor(withOpacity(primary, 0.14))));
    connect(this, &QToolButton::clicked, this, &AttachmentChip::open);
}

void AttachmentChip::open() const
{
    // Checked again on each click, right before the address is handed to the desktop, so no other
    // path in this class opens it unchecked.
    if (const std::optional<QUrl> address = openableAttachmentUrl(m_fileUrl, m_serverBase))
        QDesktopServices::openUrl(*address);   // a refusal or a failure to open shows nothing
}

} // namespace brevadine::app

#include "moc_attachments.cpp"
