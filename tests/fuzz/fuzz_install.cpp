// libFuzzer target for the installer's inputs: the input is both a packing list and a
// file of the distribution folder, expanded when it starts with the SZDD signature.
#include "lzexpand.h"
#include "packinglist.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);

    std::istringstream list(bytes);
    const inst::PackingList read = inst::ReadPackingList(list);
    std::set<std::string> destinations;
    for (const inst::PackingEntry &entry : read.entries) {
        require(inst::DestinationProblem(entry.destination).empty());
        require(!entry.source.empty() && entry.source.find('/') == std::string::npos);
        require(entry.source.size() + entry.destination.size() < inst::MaxPackingLine);
    }
    for (const inst::PackingRefusal &refusal : read.refusals)
        require(refusal.text.size() <= inst::MaxPackingLine && !refusal.reason.empty());

    // The copy either completes or leaves no file behind.
    const std::string stem = "/dev/shm/quorlin-fuzz-install-" + std::to_string(::getpid());
    const std::string source = stem + ".src";
    const std::string destination = stem + ".out";
    if (std::FILE *file = std::fopen(source.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    const inst::CopyOutcome outcome = inst::ExpandFile(source, destination);
    const bool exists = ::access(destination.c_str(), F_OK) == 0;
    require(exists == (outcome == inst::CopyOutcome::Copied));
    (void)inst::IsCompressed(source);
    std::remove(destination.c_str());
    std::remove(source.c_str());
    return 0;
}
