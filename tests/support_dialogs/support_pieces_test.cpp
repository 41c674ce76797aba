// tests/support_dialogs/support_pieces_test.cpp: the pieces both dialogs share: stored
// descriptions as the dialogs show them (table, through the real ticket view), the read-only
// box, the editable box's toolbar, the files refused before they are read, the addresses an
// attachment may open, the upload call's body, and the status texts.
#include "app/support/attachment_upload.h"
#include "app/support/rich_editor_box.h"
#include "app/support/support_description.h"
#include "app/support/support_texts.h"
#include "common/json_text.h"
#include "richtext/toolbar/simple_toolbar.h"
#include "server/storage/record_store.h"
#include "tests/support/qt_printers.h"
#include "tests/support_dialogs/support_fixture.h"

namespace brevadine::app::testing {
namespace {

// One stored description and what must be shown for it. `shown` ends with the line break that
// closes a document, even where `stored` has none.
struct DescriptionCase
{
    const char *name;
    QString stored;
    QString shown;
    std::optional<QString> boldRun;   // a run the view shows in bold
};

// Built on the full fixture, so every row runs with its own server, author and window.
class StoredDescriptions : public SupportFixture, public ::testing::WithParamInterface<DescriptionCase> {};

TEST_P(StoredDescriptions, ShowAsTheirTextOrTheirFormatting)
{
    const DescriptionCase &c = GetParam();
    SupportTicket ticket{.authorId = ann->profile.id, .subject = QStringLiteral("Described"), .description = c.stored,
                         .createdAt = Timestamp::now()};
    server->records().put(ticket, server::RecordPlace{.ownerId = ann->profile.id});
    SupportDialog *dialog = openSupport();
    // Selected directly and not through its tile, which leads to the same view whose document is
    // read next.
    dialog->selectTicket(ticket);
    ASSERT_NE(dialog->viewDescription(), nullptr);
    const richtext::Document &shown = dialog->viewDescription()->document();
    EXPECT_EQ(shown.toPlainText(), c.shown);
    if (c.boldRun) {
        // For "Plain loud" the run starts at 6 and is 4 long, so the style is collected over
        // exactly those letters. The first letter must not be bold, which rules out a style spread
        // over the whole text.
        const qsizetype at = shown.toPlainText().indexOf(*c.boldRun);
        ASSERT_GE(at, 0);
        EXPECT_TRUE(shown.collectStyle(at, c.boldRun->size()).containsKey(QStringLiteral("bold")));
        EXPECT_FALSE(shown.collectStyle(0, 1).containsKey(QStringLiteral("bold")));
    }
    // The same reader serves the feedback dialog.
    EXPECT_EQ(richFromDescription(c.stored).toPlainText(), c.shown);
}

// Only a list of inserts is read as formatting. An empty list, an object and a "retain" operation
// are valid JSON too, but are shown as the text they are with a line break added. The names become
// part of the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, StoredDescriptions,
    ::testing::Values(DescriptionCase{"empty", QString(), QStringLiteral("\n"), {}},
                      DescriptionCase{"empty_list", QStringLiteral("[]"), QStringLiteral("[]\n"), {}},
                      DescriptionCase{"json_object", QStringLiteral("{}"), QStringLiteral("{}\n"), {}},
                      DescriptionCase{"plain_two_lines", QStringLiteral("First\nSecond"), QStringLiteral("First\nSecond\n"), {}},
                      DescriptionCase{"retain", QStringLiteral(R"([{"retain":2}])"), QStringLiteral("[{\"retain\":2}]\n"), {}},
                      DescriptionCase{"delta_with_bold", QStringLiteral(R"([{"insert":"Plain "},{"insert":"loud","attributes":{"bold":true}},{"insert":"\n"}])"),
                                      QStringLiteral("Plain loud\n"), QStringLiteral("loud")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SupportDescription, AnUntouchedDescriptionIsStoredAsOneLineBreak)
{
    // The text of an empty document is not empty: its one line break is written as an insert.
    EXPECT_EQ(descriptionText(richtext::Document()), QStringLiteral(R"([{"insert":"\n"}])"));
}

TEST_F(SupportFixture, TheReadOnlyBoxHasNoToolbarAndTakesNoTypingTheEditableOneHasItsThreeGroups)
{
    SupportTicket ticket{.authorId = ann->profile.id, .subject = QStringLiteral("Read me"), .description = QStringLiteral("Fixed text"),
                         .createdAt = Timestamp::now()};
    server->records().put(ticket, server::RecordPlace{.ownerId = ann->profile.id});
    SupportDialog *dialog = openSupport();
    // The names are compared as one string, so their order counts as well; the two dividers make
    // the three groups.
    EXPECT_EQ(dialog->descriptionBox()->toolbar()->itemNames().join(u' '),
              QStringLiteral("bold italic underline strikeThrough subscript superscript clearFormat divider numberedList bulletList checkList "
                             "divider link"));
    dialog->selectTicket(ticket);
    auto *view = one<RichEditorBox>(dialog, "descriptionView");
    ASSERT_NE(view, nullptr);
    // The box has no toolbar at all, and the next check makes sure that none sits hidden among its
    // children.
    EXPECT_EQ(view->toolbar(), nullptr);
    EXPECT_TRUE(view->findChildren<richtext::RichSimpleToolbar *>().isEmpty());
    // The keys are sent to the raw editor itself, past any missing button. Backspace is tried
    // separately, since an editor could refuse new letters and still delete.
    typeIntoBox(view, QStringLiteral("more"));
    QTest::keyClick(&view->editor()->rawEditor(), Qt::Key_Backspace);
    EXPECT_EQ(dialog->viewDescription()->document().toPlainText(), u"Fixed text\n");
}

TEST_F(SupportFixture, AFileAboveTheLimitIsRefusedBeforeItIsReadAndTheCountIsLimited)
{
    // Larger than the limit and unreadable: only its size can refuse it.
    const QString big = files.filePath(QStringLiteral("movie.mp4"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // resize() gives the file its length without writing contents. One byte over the limit is
        // the smallest size that must be refused.
        ASSERT_TRUE(file.resize(kMaxAttachmentBytes + 1));
    }
    QFile::setPermissions(big, QFileDevice::Permissions());
    BugReportsDialog *dialog = openFeedback();
    pickWithDialog(dialog, dialog->addAttachmentButton(), files.path(), {QStringLiteral("movie.mp4")});
    // Had the file been opened first, the notice would tell of a failed read; the text expected
    // below speaks of the size.
    EXPECT_TRUE(dialog->pendingFiles().empty());
    EXPECT_EQ(notice(dialog), u"“movie.mp4” is larger than the 2 MB a file may have");
    screenshot(dialog, QStringLiteral("feedback-09-oversize-refused"));

    QStringList many;
    // The loop includes the limit itself, which makes one file more than allowed. They are handed
    // over in a single call, so the limit must hold within a call too: the files up to it are kept
    // and the last one is refused with a notice.
    for (int i = 0; i <= kMaxAttachmentFiles; ++i)
        many << fileOf(QStringLiteral("n%1.txt").arg(i), 1);
    dialog->addFiles(many);
    EXPECT_EQ(dialog->pendingFiles().size(), size_t(kMaxAttachmentFiles));
    EXPECT_EQ(notice(dialog), QStringLiteral("At most %1 files can be attached").arg(kMaxAttachmentFiles));
    // The close mark of one chip takes that file only.
    auto chips = shown(dialog, "pendingAttachmentChip");
    ASSERT_EQ(chips.size(), kMaxAttachmentFiles);
    // The second chip belongs to n1.txt. Afterwards n0.txt and n2.txt must be neighbours, which
    // shows that the right file went and the order stayed.
    click(chips[1]->findChild<QToolButton *>(QStringLiteral("removeAttachment")));
    ASSERT_EQ(dialog->pendingFiles().size(), size_t(kMaxAttachmentFiles - 1));
    EXPECT_EQ(dialog->pendingFiles()[0].name, u"n0.txt");
    EXPECT_EQ(dialog->pendingFiles()[1].name, u"n2.txt");
}

// `opened` is the full address that may be opened, or nullopt where the address must be refused.
struct AddressCase
{
    const char *name;
    QString fileUrl;
    std::optional<QString> opened;
};

// Needs no server or window: the answer depends on the two strings alone.
class AttachmentAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AttachmentAddresses, OpenOnlyOnTheServersOwnAddress)
{
    const std::optional<QUrl> address = openableAttachmentUrl(GetParam().fileUrl, QStringLiteral("http://127.0.0.1:8080/"));
    EXPECT_EQ(address ? std::optional(address->toString()) : std::nullopt, GetParam().opened);
}

// Scheme, host and port each have a row in which that part alone is different, so leaving out one
// comparison fails a test. An address starting with "//" brings its own host although it has no
// scheme. User information is refused even with the right host and port, and so is an empty
// address.
INSTANTIATE_TEST_SUITE_P(
    Addresses, AttachmentAddresses,
    ::testing::Values(AddressCase{"relative", QStringLiteral("attachments/a.png"), QStringLiteral("http://127.0.0.1:8080/attachments/a.png")},
                      AddressCase{"absolute_same", QStringLiteral("http://127.0.0.1:8080/attachments/a.png"),
                                  QStringLiteral("http://127.0.0.1:8080/attachments/a.png")},
                      AddressCase{"other_host", QStringLiteral("http://evil.example/a.png"), std::nullopt},
                      AddressCase{"other_port", QStringLiteral("http://127.0.0.1:9999/a.png"), std::nullopt},
                      AddressCase{"other_scheme", QStringLiteral("https://127.0.0.1:8080/a.png"), std::nullopt},
                      AddressCase{"file", QStringLiteral("file:///etc/passwd"), std::nullopt},
                      AddressCase{"javascript", QStringLiteral("javascript:alert(1)"), std::nullopt},
                      AddressCase{"protocol_relative", QStringLiteral("//evil.example/a.png"), std::nullopt},
                      AddressCase{"user_info", QStringLiteral("http://me@127.0.0.1:8080/a.png"), std::nullopt},
                      AddressCase{"empty", QString(), std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AttachmentCall, TheBodyHoldsEveryByteValueAndTheItemsKey)
{
    // All 256 values are needed because char may be signed: a byte of 255 can be held as -1, and
    // must still be written as 255.
    QByteArray every;
    for (int value = 0; value < 256; ++value)
        every.append(char(value));
    const Uuid id = Uuid::random();
    // The second row has no bytes at all and must still give an array, of length 0. The two
    // targets also differ in the key that carries the item's id.
    for (const auto &[bytes, target, key] : {std::tuple(every, AttachmentTarget::supportTicket, "ticketId"),
                                             std::tuple(QByteArray(), AttachmentTarget::bugReport, "reportId")}) {
        const common::Json body = common::parseJson(attachmentCallBody(bytes, QStringLiteral("a \"b\".txt"), target, id).toStdString());
        ASSERT_TRUE(body["fileBytes"].is_array());
        ASSERT_EQ(body["fileBytes"].size(), size_t(bytes.size()));
        // The cast to unsigned char brings the expected value into 0 to 255 before it is compared
        // as an int.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            ASSERT_EQ(body["fileBytes"][size_t(i)].get<int>(), int(static_cast<unsigned char>(bytes[i])));
        // The name holds quotation marks and a blank, so it comes back whole only if it was
        // escaped when the body was written.
        EXPECT_EQ(body["fileName"].get<std::string>(), "a \"b\".txt");
        EXPECT_EQ(body[key].get<std::string>(), id.toString().toStdString());
        EXPECT_EQ(body["method"].get<std::string>(), "uploadAttachment");
    }
}

TEST(SupportTexts, TicketStatusesReadAsCapitalsInTheirColour)
{
    // Stands for the theme's colour and differs from the two fixed ones, so a row expecting it
    // shows that the fallback was taken.
    const QColor soft(Qt::gray);
    const struct
    {
        const char *status;
        const char *label;
        QColor color;
    } rows[] = {{"open", "OPEN", QColor::fromRgba(0xFF22C55E)},
                {"in_progress", "IN PROGRESS", QColor::fromRgba(0xFFF59E0B)},
                {"closed", "CLOSED", soft},
                {"waiting_on_you", "WAITING ON YOU", soft}};
    // The last row is a status without a colour of its own: its underscores still become blanks
    // and its letters capitals, as "waiting_on_you" gives "WAITING ON YOU", and it takes the soft
    // colour as "closed" does.
    for (const auto &row : rows) {
        EXPECT_EQ(ticketStatusLabel(QString::fromLatin1(row.status)), QString::fromLatin1(row.label));
        EXPECT_EQ(ticketStatusColor(QString::fromLatin1(row.status), soft), row.color) << row.status;
    }
}

} // namespace
} // namespace brevadine::app::testing
