// tests/server/author_fixtures.h: the set-up the endpoint tests start from, on top of the server
// fixture: Ann registered, Bob too where a test needs a second author, and Ann's project (and its
// book) for the tests of a project's or a book's content. A fixture that sets up more calls the
// SetUp it derives from first and returns when IsSkipped() or HasFatalFailure().
#pragma once

#include "tests/server/first_chapter.h"
#include "tests/server/server_fixture.h"

namespace brevadine::server::testing {

class AnnFixture : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ann = registerAuthor(QStringLiteral("ann@example.com"));
    }

    Project annsProject(const QString &name)
    {
        return finish(ann->client->projects.createProject(NewProjectRequest{.authorProfile = ann->profile, .name = name}));
    }

    std::unique_ptr<SignedInAuthor> ann;
};

class AnnAndBobFixture : public AnnFixture
{
protected:
    void SetUp() override
    {
        AnnFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        bob = registerAuthor(QStringLiteral("bob@example.com"));
    }

    std::unique_ptr<SignedInAuthor> bob;
};

// Ann and Bob, and a project of Ann's.
class AnnsProjectFixture : public AnnAndBobFixture
{
protected:
    explicit AnnsProjectFixture(QString projectName = QStringLiteral("Winter")) : m_projectName(std::move(projectName)) {}

    void SetUp() override
    {
        AnnAndBobFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        project = annsProject(m_projectName);
    }

    Project project;

private:
    QString m_projectName;
};

// Ann alone, with her project "Winter" and its book "B", whose draft holds "Chapter 1" and its
// "Scene 1".
class AnnsBookFixture : public AnnFixture
{
protected:
    void SetUp() override
    {
        AnnFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        project = annsProject(QStringLiteral("Winter"));
        book = withFirstChapter(*ann->client,
                                finish(ann->client->projects.createBook(NewBookRequest{.project = project, .title = QStringLiteral("B")})));
    }

    Project project;
    Book book;
};

} // namespace brevadine::server::testing
