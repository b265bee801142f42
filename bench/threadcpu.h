// CPU of the threads a bench cares about, from the kernel's own account of each
// thread's time on a CPU (/proc/self/task/<tid>/schedstat, nanoseconds).
//
// Qt hands some of the program thread's work to its thread pools (the raster engine
// splits large fills among them), so the program thread alone under-counts what a
// window costs. Pool threads are told apart by the name Qt gives them.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace benchcpu {

// Time on a CPU of one thread of this process in ms; -1 when it is gone.
inline double taskCpuMs(const std::string &tid)
{
    std::FILE *f = std::fopen(("/proc/self/task/" + tid + "/schedstat").c_str(), "r");
    if (!f)
        return -1;
    unsigned long long ns = 0;
    const bool ok = std::fscanf(f, "%llu", &ns) == 1;
    std::fclose(f);
    return ok ? double(ns) / 1e6 : -1;
}

inline std::string taskName(const std::string &tid)
{
    std::FILE *f = std::fopen(("/proc/self/task/" + tid + "/comm").c_str(), "r");
    if (!f)
        return {};
    char name[64] = {};
    const bool ok = std::fgets(name, sizeof name, f) != nullptr;
    std::fclose(f);
    if (!ok)
        return {};
    name[std::strcspn(name, "\n")] = '\0';
    return name;
}

// The calling thread's CPU in ms.
inline double ownThreadMs()
{
    return taskCpuMs(std::to_string(gettid()));
}

// CPU of Qt's pool threads ("Thread (pooled)") since the process began, in ms. A pool
// thread that ends keeps the time it had when last seen, so the figure never falls;
// call it before and after the work and take the difference.
inline double poolThreadsMs()
{
    static std::map<std::string, double> seen;
    if (DIR *dir = opendir("/proc/self/task")) {
        while (const dirent *entry = readdir(dir)) {
            const std::string tid = entry->d_name;
            if (tid.empty() || tid[0] == '.')
                continue;
            if (taskName(tid).rfind("Thread (pooled", 0) != 0)
                continue;
            if (const double ms = taskCpuMs(tid); ms >= 0)
                seen[tid] = ms;
        }
        closedir(dir);
    }
    double total = 0;
    for (const auto &[tid, ms] : seen)
        total += ms;
    return total;
}

} // namespace benchcpu
