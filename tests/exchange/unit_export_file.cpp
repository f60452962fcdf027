// Export files replace their target only when complete: a failure leaves no
// half-written file and keeps an existing target, and says which file and why.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include <sys/resource.h>
#include <sys/stat.h>

#include "ExportFixtures.h"
#include "exchange/CExportFile.h"
#include "exchange/CGocadWriter.h"

using namespace export_fixtures;
namespace fs = std::filesystem;

namespace
{
// A layer whose TSurf takes far more than a few kilobytes.
CTriangleLayer* bigLayer()
{
    CTriangleLayer* layer = new CTriangleLayer;
    layer->name = "Big";
    for (int i = 0; i < 4000; ++i)
        layer->addVertex(glm::vec3(i, i % 7, -i));
    for (int i = 0; i + 2 < 4000; ++i)
        layer->addTriangle(i, i + 1, i + 2);
    return layer;
}

// Limits the size of every file this process writes while it lives.
struct FileSizeLimit
{
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    rlimit saved{};
    void (*previous)(int) = nullptr;
};
} // namespace

TEST(ExportFile, AFailedWriteLeavesNoPartialFileAndKeepsTheOldOne)
{
    ExportScene scene;
    CTriangleMesh* mesh = scene.addMesh("m", {bigLayer()});
    const fs::path folder = freshFolder("partial");
    const std::string old = (folder / "Old").string();
    std::ofstream(old + ".ts") << "old content";
    {
        FileSizeLimit limit(16 * 1024);
        CExportFile::clearLastFailure();
        EXPECT_FALSE(CGocadWriter::exportMesh(scene.project, old, *mesh, false));
        EXPECT_EQ(CExportFile::lastFailure(), old + ".ts: " + std::strerror(EFBIG));
        EXPECT_FALSE(CGocadWriter::exportMesh(scene.project, (folder / "New").string(), *mesh, false));
    }
    EXPECT_EQ(readFile(old + ".ts"), "old content");
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"Old.ts"}));

    // Without the limit the same export replaces the file, keeping its
    // permissions, and writes through a link to it.
    ::chmod((old + ".ts").c_str(), 0640);
    fs::create_symlink("Old.ts", folder / "Link.ts");
    ASSERT_TRUE(CGocadWriter::exportMesh(scene.project, (folder / "Link").string(), *mesh, false));
    EXPECT_TRUE(fs::is_symlink(folder / "Link.ts"));
    EXPECT_EQ(readFile(old + ".ts").rfind("END"), readFile(old + ".ts").size() - 4);
    struct stat st;
    ASSERT_EQ(::stat((old + ".ts").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"Link.ts", "Old.ts"}));
}

TEST(ExportFile, TargetsThatCannotBeCreatedSayWhy)
{
    const fs::path folder = freshFolder("refused");
    fs::create_directories(folder / "dir.ts");
    std::ofstream(folder / "plain") << "x";
    struct Case
    {
        std::string path;
        int error;
    };
    const Case cases[] = {{(folder / "dir.ts").string(), EISDIR},
                          {(folder / "missing" / "a.ts").string(), ENOENT},
                          {(folder / "plain" / "a.ts").string(), ENOTDIR}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        CExportFile::clearLastFailure();
        CExportFile out;
        EXPECT_FALSE(out.open(c.path));
        EXPECT_EQ(CExportFile::lastFailure(), c.path + ": " + std::strerror(c.error));
    }
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"dir.ts", "plain"}));
}
