#include "workerthreads.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace Database {

namespace {

// ceil(quota / period), or 0 for no quota.
int Cpus(long long quota, long long period)
{
    if (quota <= 0 || period <= 0)
        return 0;
    return int(std::max<long long>((quota + period - 1) / period, 1));
}

// cgroup v2: cpu.max holds "QUOTA PERIOD", or "max PERIOD" for none.
int V2Quota(const std::string &folder)
{
    std::ifstream file(folder + "/cpu.max");
    std::string quota;
    long long period = 0;
    if (!(file >> quota >> period) || quota == "max")
        return 0;
    try {
        return Cpus(std::stoll(quota), period);
    } catch (const std::exception &) {
        return 0;
    }
}

// cgroup v1: the quota is -1 for none.
int V1Quota(const std::string &folder)
{
    std::ifstream quotaFile(folder + "/cpu.cfs_quota_us");
    std::ifstream periodFile(folder + "/cpu.cfs_period_us");
    long long quota = 0;
    long long period = 0;
    if (!(quotaFile >> quota) || !(periodFile >> period))
        return 0;
    return Cpus(quota, period);
}

// The smallest quota of `path` and the groups above it, under `mount`.
template<typename Quota>
int SmallestAlong(const std::string &mount, std::string path, Quota quota)
{
    if (path.empty() || path[0] != '/')
        return 0;
    int best = 0;
    for (;;) {
        const int q = quota(path == "/" ? mount : mount + path);
        if (q > 0)
            best = best == 0 ? q : std::min(best, q);
        if (path == "/")
            return best;
        const size_t slash = path.rfind('/');
        path = slash == 0 ? std::string("/") : path.substr(0, slash);
    }
}

bool NamesCpuController(const std::string &controllers)
{
    std::istringstream list(controllers);
    std::string name;
    while (std::getline(list, name, ',')) {
        if (name == "cpu")
            return true;
    }
    return false;
}

int AffinityThreads()
{
#if defined(__linux__)
    // Large enough for any machine this runs on; a mask that does not fit falls back below.
    std::vector<cpu_set_t> sets(16);
    const size_t bytes = sets.size() * sizeof(cpu_set_t);
    if (sched_getaffinity(0, bytes, sets.data()) == 0) {
        const int count = CPU_COUNT_S(bytes, sets.data());
        if (count > 0)
            return count;
    }
#endif
    // hardware_concurrency() is 0 when the platform cannot tell.
    return std::max(int(std::thread::hardware_concurrency()), 1);
}

int ProcessCpuQuota()
{
    std::ifstream file("/proc/self/cgroup");
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    return CgroupCpuQuota(text, "/sys/fs/cgroup");
}

} // namespace

int CgroupCpuQuota(const std::string &procSelfCgroup, const std::string &root)
{
    int best = 0;
    auto take = [&best](int q) {
        if (q > 0)
            best = best == 0 ? q : std::min(best, q);
    };
    std::istringstream lines(procSelfCgroup);
    std::string line;
    while (std::getline(lines, line)) {
        // "ID:CONTROLLERS:PATH"; v2's line is "0::PATH".
        const size_t first = line.find(':');
        const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string path = line.substr(second + 1);
        if (line.compare(0, first, "0") == 0 && controllers.empty()) {
            // Mounted on its own, or beside v1 controllers in a hybrid layout.
            take(SmallestAlong(root, path, V2Quota));
            take(SmallestAlong(root + "/unified", path, V2Quota));
        } else if (NamesCpuController(controllers)) {
            take(SmallestAlong(root + "/" + controllers, path, V1Quota));
            if (controllers != "cpu")
                take(SmallestAlong(root + "/cpu", path, V1Quota));
        }
    }
    return best;
}

int WorkerThreads()
{
    static const int quota = ProcessCpuQuota();
    const int cpus = AffinityThreads();
    return std::max(quota > 0 ? std::min(cpus, quota) : cpus, 1);
}

} // namespace Database
