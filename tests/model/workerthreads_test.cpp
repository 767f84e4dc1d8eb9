/*
 * Checks the two limits on the number of worker threads: the CPUs that the affinity mask allows
 * and the CPU quota of the cgroup. The first test narrows the real mask of the running thread and
 * restores it. The others write a small cgroup tree to a temporary folder and hand CgroupCpuQuota
 * its root together with the text of /proc/self/cgroup; a result of 0 means no quota.
 */
#include "model/workerthreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sched.h>
#include <unistd.h>

using namespace Database;

namespace {

TEST(WorkerThreads, FollowsTheAffinityMask)
{
    cpu_set_t saved;
    CPU_ZERO(&saved);
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    if (CPU_COUNT(&saved) < 3)
        GTEST_SKIP() << "needs three CPUs to see the mask shrink";
    const int before = WorkerThreads();

    // The first two CPUs this thread may use.
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
        if (CPU_ISSET(cpu, &saved)) {
            CPU_SET(cpu, &two);
            ++taken;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    const int pinned = WorkerThreads();
    // Restored before the results are compared, since the mask would otherwise stay narrowed for
    // later tests on this thread.
    ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);

    // A quota below two CPUs would cap both alike.
    EXPECT_EQ(pinned, std::min(2, before));
    EXPECT_EQ(WorkerThreads(), before);
}

// The process id and test name give each test a folder of its own, so parallel runs don't disturb
// one another.
class CgroupFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = std::filesystem::temp_directory_path()
            / ("flowmere-cgroup-" + std::to_string(::getpid()) + "-"
               + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void Write(const std::string &file, const std::string &text)
    {
        const std::filesystem::path path = root / file;
        // An ofstream creates no folders. It does truncate, so writing a file again replaces its
        // text.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    int Quota(const std::string &procSelfCgroup)
    {
        return CgroupCpuQuota(procSelfCgroup, root.string());
    }
    std::filesystem::path root;
};

TEST_F(CgroupFolder, ReadsVersionTwoQuotasRoundedUpAndTheSmallestAlongThePath)
{
    EXPECT_EQ(Quota("0::/app/job\n"), 0) << "no files: no quota";
    Write("app/job/cpu.max", "max 100000\n");
    EXPECT_EQ(Quota("0::/app/job\n"), 0) << "\"max\" is no quota";
    Write("app/job/cpu.max", "150000 100000\n");
    EXPECT_EQ(Quota("0::/app/job\n"), 2) << "one and a half CPUs round up";
    Write("app/cpu.max", "50000 100000\n");
    EXPECT_EQ(Quota("0::/app/job\n"), 1) << "a parent's smaller quota binds";
    EXPECT_EQ(Quota("0::/other\n"), 0);
    // Neither a line without the expected fields nor a path without a leading slash counts.
    EXPECT_EQ(Quota("garbage\n0::relative\n"), 0);
}

TEST_F(CgroupFolder, ReadsVersionOneAndHybridLayouts)
{
    Write("cpu,cpuacct/box/cpu.cfs_quota_us", "-1\n");
    Write("cpu,cpuacct/box/cpu.cfs_period_us", "100000\n");
    const std::string v1 = "4:memory:/box\n2:cpu,cpuacct:/box\n";
    EXPECT_EQ(Quota(v1), 0) << "-1 is no quota";
    Write("cpu,cpuacct/box/cpu.cfs_quota_us", "300000\n");
    EXPECT_EQ(Quota(v1), 3);
    Write("unified/box/cpu.max", "100000 100000\n");
    // Version one allows 300000 / 100000 = 3 CPUs, the unified group 1, and the smaller wins.
    EXPECT_EQ(Quota(v1 + "0::/box\n"), 1) << "the hybrid layout's v2 group counts too";
}

} // namespace
