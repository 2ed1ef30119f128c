/*
 * Tests the shared memory block class against the POSIX shared memory objects beneath it. The
 * areas covered are how a block name becomes an object name, how the first opener creates and
 * later openers join, how blocks are shared with other processes, and how objects that already
 * exist with loose modes or another owner are refused. The helpers here call shm_open directly, so
 * each result is checked against the kernel's view and not only against the class's own fields.
 * Peer processes take part through lines on their standard streams: they report whether they
 * created the block, and they act on the commands "show" and "clear".
 */
#include "base/system/TSharedMemory.h"

#include "tests/support/PeerProcess.h"
#include "tests/base/system/SharedMemoryNames.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using TKestrumFuncs::TFileMapping;
using TKestrumFuncs::TMapView;
using TKestrumFuncs::TSharedMemory;
using testsupport::PeerProcess;

bool objectExists(const std::string& name)
{
    // Opens the object under the same translated name the class uses. Any failed open counts as
    // absent, so an object this user cannot open also reads as absent.
    const int fd = ::shm_open(platform::sharedMemoryObjectName(name.c_str()).c_str(), O_RDONLY, 0);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

std::string text(const TSharedMemory& memory)
{
    // Reads the buffer as a NUL-terminated string, so a fresh zero-filled block reads as "".
    return static_cast<const char*>(memory.Buffer);
}

// The block's object made first, as someone lying in wait would: with its
// mode, and handed to its owner; removed at the end.
class PlantedObject {
public:
    PlantedObject(const std::string& name, mode_t mode, uid_t owner)
        : objectName_(platform::sharedMemoryObjectName(name.c_str()))
    {
        // O_EXCL makes planting fail if the object already exists, so a leftover object shows up
        // as planted() false. fchmod repeats the mode because the mode given at creation is masked
        // by the umask. fchown to another uid works only with privilege.
        const int fd = ::shm_open(objectName_.c_str(), O_RDWR | O_CREAT | O_EXCL, mode);
        planted_ = fd >= 0 && ::fchmod(fd, mode) == 0 && ::fchown(fd, owner, owner) == 0;
        if (fd >= 0)
            ::close(fd);
    }
    // The name is unlinked whether or not planting succeeded, which also removes an object that
    // made O_EXCL fail.
    ~PlantedObject() { ::shm_unlink(objectName_.c_str()); }
    PlantedObject(const PlantedObject&) = delete;
    PlantedObject& operator=(const PlantedObject&) = delete;

    bool planted() const { return planted_; }
    // Nobody has grown it, so nobody has joined it.
    bool untouched() const
    {
        struct stat status {};
        // Also returns false when the object cannot be opened or fstat fails.
        const int fd = ::shm_open(objectName_.c_str(), O_RDONLY, 0);
        const bool empty = fd >= 0 && ::fstat(fd, &status) == 0 && status.st_size == 0;
        if (fd >= 0)
            ::close(fd);
        return empty;
    }

private:
    std::string objectName_;
    bool planted_ = false;
};

struct PlantedCase {
    const char* what;
    mode_t mode;
    uid_t owner;
};

void expectRefusedWhilePlanted(const std::string& name, const PlantedCase& c)
{
    SCOPED_TRACE(c.what);
    {
        const PlantedObject planted(name, c.mode, c.owner);
        ASSERT_TRUE(planted.planted());
        TSharedMemory memory(name.c_str(), 64, platform::PAGE_READWRITE);
        EXPECT_EQ(memory.Buffer, nullptr);
        EXPECT_FALSE(memory.Existed);
        EXPECT_EQ(memory.Mapping->LastError, std::uint32_t(EACCES));
        EXPECT_TRUE(planted.untouched());
    }
    TSharedMemory memory(name.c_str(), 64, platform::PAGE_READWRITE);
    EXPECT_NE(memory.Buffer, nullptr) << "a block of its own once the planted object is gone";
    EXPECT_FALSE(memory.Existed);
}

TEST(SharedMemoryName, AnyNameMapsToAValidObjectOfItsOwn)
{
    struct Case {
        std::string name;
        std::string object;
    };
    // A leading slash is added, '/' becomes %2F and '%' becomes %25, so "a%2Fb" maps to "/a%252Fb"
    // and stays apart from "a/b". The first dot of ".." is escaped. "" means no object: this is
    // what an empty name gives, and also what a body past 255 characters gives. 255 x's are
    // accepted and 256 are not, and 254 x's plus a slash escape to 257 characters and are refused.
    const Case cases[] = {
        {"Global\\app", "/Global\\app"},
        {"a/b", "/a%2Fb"},
        {"a%2Fb", "/a%252Fb"},
        {"..", "/%2E."},
        {"", ""},
        {std::string(255, 'x'), "/" + std::string(255, 'x')},
        {std::string(256, 'x'), ""},
        {std::string(254, 'x') + "/", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::sharedMemoryObjectName(c.name.c_str()), c.object);
    }
    EXPECT_EQ(platform::sharedMemoryObjectName(nullptr), "");
}

TEST(SharedMemory, SecondOpenerJoinsTheFirstsBlockWhichGoesWithTheLastUser)
{
    const std::string name = testBlockName("join");
    {
        TSharedMemory first(name.c_str(), 100, platform::PAGE_READWRITE);
        ASSERT_NE(first.Buffer, nullptr);
        EXPECT_FALSE(first.Existed);
        EXPECT_EQ(first.Mapping->LastError, 0u);
        // The fresh block is zero-filled and 100 bytes long, so the copied text stays
        // NUL-terminated.
        std::strcpy(static_cast<char*>(first.Buffer), "hello");

        TSharedMemory second(name.c_str(), 100, platform::PAGE_READWRITE);
        ASSERT_NE(second.Buffer, nullptr);
        EXPECT_TRUE(second.Existed);
        // The joiner sees ERROR_ALREADY_EXISTS in LastError, while the creator sees 0.
        EXPECT_EQ(second.Mapping->LastError, platform::ERROR_ALREADY_EXISTS);
        EXPECT_EQ(text(second), "hello");
        std::strcpy(static_cast<char*>(second.Buffer), "world");
        EXPECT_EQ(text(first), "world");
    }
    // After the last user's destructor the object is gone from the namespace, not just unmapped,
    // so the next open creates a zeroed block.
    EXPECT_FALSE(objectExists(name));
    TSharedMemory fresh(name.c_str(), 100, platform::PAGE_READWRITE);
    EXPECT_FALSE(fresh.Existed);
    EXPECT_EQ(text(fresh), "");
}

TEST(SharedMemory, TwoProcessesShareOneBlock)
{
    const std::string name = testBlockName("processes");
    // The arguments are the block name, its size and the text the peer writes into the block. The
    // peer reports "existed=0" as it created the block.
    PeerProcess peer({SHARED_MEMORY_PEER, name, "64", "from peer"});
    ASSERT_EQ(peer.readLine(), "existed=0");

    TSharedMemory memory(name.c_str(), 64, platform::PAGE_READWRITE);
    ASSERT_NE(memory.Buffer, nullptr);
    EXPECT_TRUE(memory.Existed);
    peer.writeLine("show");
    ASSERT_EQ(peer.readLine(), "from peer");
    EXPECT_EQ(text(memory), "from peer");

    std::strcpy(static_cast<char*>(memory.Buffer), "from test");
    peer.writeLine("show");
    EXPECT_EQ(peer.readLine(), "from test");
    peer.writeLine("clear");
    peer.writeLine("show");
    EXPECT_EQ(peer.readLine(), "");
    EXPECT_EQ(text(memory), "");
}

TEST(SharedMemory, OfProcessesOpeningAtOnceExactlyOneCreates)
{
    const std::string name = testBlockName("race");
    std::vector<std::unique_ptr<PeerProcess>> peers;
    // Eight peers open the same name at once, and each reports on its first line whether it found
    // the block. Exactly one creator means the create-or-join decision is a single step across
    // processes.
    for (int i = 0; i < 8; ++i)
        peers.push_back(std::make_unique<PeerProcess>(std::vector<std::string>{SHARED_MEMORY_PEER, name, "64", "x"}));
    int creators = 0;
    for (const auto& peer : peers) {
        const std::string line = peer->readLine();
        ASSERT_TRUE(line == "existed=0" || line == "existed=1") << line;
        creators += line == "existed=0";
    }
    EXPECT_EQ(creators, 1);
}

TEST(SharedMemory, BlockOfACrashedUserDoesNotCountAsExisting)
{
    const std::string name = testBlockName("crash");
    PeerProcess peer({SHARED_MEMORY_PEER, name, "64", "left behind"});
    ASSERT_EQ(peer.readLine(), "existed=0");
    // The killed peer runs no destructor, so its object stays in the namespace. The next opener
    // must still get Existed false and a cleared buffer, so the leftover is not taken for a live
    // instance.
    peer.kill();
    ASSERT_TRUE(objectExists(name));

    TSharedMemory memory(name.c_str(), 64, platform::PAGE_READWRITE);
    ASSERT_NE(memory.Buffer, nullptr);
    EXPECT_FALSE(memory.Existed);
    EXPECT_EQ(text(memory), "");
}

TEST(SharedMemory, AnObjectOthersMayOpenIsRefused)
{
    // Both objects belong to this user, but their group or other permission bits let others open
    // them, and that alone causes the refusal.
    const PlantedCase cases[] = {
        {"open to everyone", 0666, ::geteuid()},
        {"readable by the group", 0640, ::geteuid()},
    };
    for (const PlantedCase& c : cases)
        expectRefusedWhilePlanted(testBlockName("open"), c);
}

TEST(SharedMemory, AnObjectOfAnotherUserIsRefused)
{
    // fchown to another uid needs root, so without root the plant would fail.
    if (::geteuid() != 0)
        GTEST_SKIP() << "handing an object to another user needs root";
    const uid_t nobody = 65534;
    const PlantedCase cases[] = {
        {"another user's, open to everyone", 0666, nobody},
        {"another user's, private to them", 0600, nobody},
    };
    for (const PlantedCase& c : cases)
        expectRefusedWhilePlanted(testBlockName("other"), c);
}

TEST(SharedMemory, JoiningWithALargerSizeGrowsTheBlock)
{
    const std::string name = testBlockName("grow");
    // The second opener asks for far more than the first made. The object is grown so the view
    // covers at least 100000 bytes; Length may be rounded up, hence EXPECT_GE. Byte 99999 shows
    // that ClearBuffer zeroes the whole grown range.
    TSharedMemory small(name.c_str(), 16, platform::PAGE_READWRITE);
    TSharedMemory large(name.c_str(), 100000, platform::PAGE_READWRITE);
    ASSERT_NE(large.Buffer, nullptr);
    EXPECT_TRUE(large.Existed);
    EXPECT_GE(large.View->Length, 100000u);
    static_cast<char*>(large.Buffer)[99999] = 'x';
    large.ClearBuffer();
    EXPECT_EQ(static_cast<char*>(large.Buffer)[99999], 0);
}

TEST(SharedMemory, BadNamesSizesAndProtectionsLeaveNoBuffer)
{
    const std::string tooLong(300, 'n');
    struct Case {
        const char* what;
        const char* name;
        unsigned size;
        unsigned long protect;
    };
    // Every bad input must give no buffer and Existed false. ClearBuffer and ActiveAppWnd must
    // still be callable on the failed object. A PAGE_READONLY block gives no buffer here because,
    // as the case name says, its view asks for write access.
    const Case cases[] = {
        {"null name", nullptr, 16, platform::PAGE_READWRITE},
        {"empty name", "", 16, platform::PAGE_READWRITE},
        {"name past the buffer", tooLong.c_str(), 16, platform::PAGE_READWRITE},
        {"size 0", "rovanta-test-size0", 0, platform::PAGE_READWRITE},
        {"unknown protection", "rovanta-test-protect", 16, 0x1234},
        {"read-only block, write view", "rovanta-test-readonly", 16, platform::PAGE_READONLY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSharedMemory memory(c.name, c.size, c.protect);
        EXPECT_EQ(memory.Buffer, nullptr);
        EXPECT_FALSE(memory.Existed);
        memory.ClearBuffer();
        EXPECT_FALSE(memory.ActiveAppWnd());
    }
    // A refused 300-character name leaves TFileMapping's Name empty, so no object is ever touched.
    EXPECT_EQ(std::string(TFileMapping(tooLong.c_str(), 16, platform::PAGE_READWRITE).Name), "");
}

TEST(SharedMemory, NameWithSlashOrCutByNulIsABlockOfItsOwn)
{
    const std::string withSlash = testBlockName("a/b");
    const std::string escapedLookAlike = testBlockName("a%2Fb");
    TSharedMemory slash(withSlash.c_str(), 16, platform::PAGE_READWRITE);
    TSharedMemory lookAlike(escapedLookAlike.c_str(), 16, platform::PAGE_READWRITE);
    ASSERT_NE(slash.Buffer, nullptr);
    ASSERT_NE(lookAlike.Buffer, nullptr);
    // The escaped look-alike gets a block of its own even while the slashed name's block is open.
    EXPECT_FALSE(lookAlike.Existed);

    // The std::string holds "\0tail", but c_str() ends at the NUL, so withNul joins beforeNul's
    // block.
    const std::string cutByNul = testBlockName("nul") + std::string("\0tail", 5);
    TSharedMemory beforeNul(testBlockName("nul").c_str(), 16, platform::PAGE_READWRITE);
    TSharedMemory withNul(cutByNul.c_str(), 16, platform::PAGE_READWRITE);
    EXPECT_TRUE(withNul.Existed);
}

TEST(SharedMemory, CloseOfAClosedMappingOrViewReturnsFalse)
{
    const std::string name = testBlockName("close");
    TFileMapping mapping(name.c_str(), 4096, platform::PAGE_READWRITE);
    // Close on a mapping or view that was never opened returns false. Each successful Close resets
    // Handle or Base to null, so a second Close also fails.
    EXPECT_FALSE(mapping.Close());
    ASSERT_TRUE(mapping.Open());
    // Offset 0 with byte count 0 maps the whole block, which is why Length is 4096.
    TMapView view(mapping.Handle, 0, 0, platform::FILE_MAP_WRITE);
    EXPECT_FALSE(view.Close());
    ASSERT_TRUE(view.Open());
    EXPECT_EQ(view.Length, 4096u);
    EXPECT_TRUE(view.Close());
    EXPECT_FALSE(view.Close());
    EXPECT_EQ(view.Base, nullptr);
    EXPECT_TRUE(mapping.Close());
    EXPECT_FALSE(mapping.Close());
    EXPECT_EQ(mapping.Handle, nullptr);
    EXPECT_EQ(mapping.LastError, 0u);
}

TEST(SharedMemory, ViewsOutsideTheBlockOrBeyondItsProtectionFail)
{
    const std::string name = testBlockName("views");
    TFileMapping mapping(name.c_str(), 8192, platform::PAGE_READONLY);
    ASSERT_TRUE(mapping.Open());
    const long page = ::sysconf(_SC_PAGESIZE);
    struct Case {
        const char* what;
        std::uint64_t offset;
        unsigned long bytes;
        unsigned long access;
        bool opens;
    };
    // Against a read-only 8192-byte mapping, a view needs a page-aligned offset inside the block,
    // a range that fits, and access no wider than the mapping's protection; COPY access still
    // opens. With 4096-byte pages the second-page offset leaves one page to map. With pages of
    // 8192 bytes or more the same offset reaches the end, so that case expects failure.
    const Case cases[] = {
        {"read all", 0, 0, platform::FILE_MAP_READ, true},
        {"read from the second page", std::uint64_t(page), 0, platform::FILE_MAP_READ, page < 8192},
        {"copy", 0, 100, platform::FILE_MAP_COPY, true},
        {"write to a read-only block", 0, 0, platform::FILE_MAP_WRITE, false},
        {"past the end", 0, 8193, platform::FILE_MAP_READ, false},
        {"offset at the end", 8192, 0, platform::FILE_MAP_READ, false},
        {"unaligned offset", 1, 0, platform::FILE_MAP_READ, false},
        {"no access", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMapView view(mapping.Handle, c.offset, c.bytes, c.access);
        EXPECT_EQ(view.Open(), c.opens);
    }
    TMapView withoutMapping(nullptr, 0, 0, platform::FILE_MAP_READ);
    // A null mapping handle must fail rather than map anything.
    EXPECT_FALSE(withoutMapping.Open());
}

TEST(SharedMemory, ActiveAppWndNeedsAWindowNumberAndFourBytes)
{
    const std::string name = testBlockName("window");
    TSharedMemory memory(name.c_str(), 64, platform::PAGE_READWRITE);
    ASSERT_NE(memory.Buffer, nullptr);
    // The block starts zeroed, so the window number it holds is 0 and activation fails.
    EXPECT_FALSE(memory.ActiveAppWnd());

    // A number, but nobody listens on the block's channel.
    const std::uint32_t number = 7;
    std::memcpy(memory.Buffer, &number, sizeof number);
    EXPECT_FALSE(memory.ActiveAppWnd());

    // ActiveAppWnd needs four bytes for the window number. Three 0xFF bytes are nonzero, so this
    // failure can only come from the size.
    TSharedMemory tiny(testBlockName("tiny").c_str(), 3, platform::PAGE_READWRITE);
    ASSERT_NE(tiny.Buffer, nullptr);
    std::memset(tiny.Buffer, 0xFF, 3);
    EXPECT_FALSE(tiny.ActiveAppWnd());
}

}  // namespace
