#pragma once

#include <string>

namespace Database {

/**
 * How many threads are worth running at once: the CPUs this process may run on (its affinity
 * mask), capped by the CPU time its control group grants (cgroup cpu quota, rounded up), at
 * least 1. Everything that starts worker threads asks here, so that `taskset` or a container's
 * quota is obeyed. The affinity is asked afresh on every call; the quota is read once.
 */
int WorkerThreads();

/**
 * The CPU quota, rounded up to whole CPUs, of the control groups named by `procSelfCgroup`
 * (the text of /proc/self/cgroup) under the cgroup file systems mounted at `root`
 * (/sys/fs/cgroup): cgroup v2's cpu.max, or v1's cpu.cfs_quota_us over cpu.cfs_period_us, the
 * smallest along the group's path up to the root. 0 when no group has a quota.
 */
int CgroupCpuQuota(const std::string &procSelfCgroup, const std::string &root);

} // namespace Database
