// Loaded before the C library (LD_PRELOAD), it stands for a kernel that
// refuses its randomness, as it does on a kernel without the call or in a
// sandbox that forbids it. KALVORA_TEST_REFUSE_FROM=n lets the first n-1
// reads of a generator's whole state (624 words) through and refuses that
// read and every later one; by default every read is refused. Smaller reads
// (Qt's own) go through from the n-th on too, so only the draw meets the
// refusal.

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr std::size_t StateBytes = 624 * 4;

long refuseFrom()
{
    const char *text = std::getenv("KALVORA_TEST_REFUSE_FROM");
    return text ? std::atol(text) : 1;
}

} // namespace

extern "C" ssize_t getrandom(void *buffer, std::size_t length, unsigned int flags)
{
    static long stateReads = 0;
    const long from = refuseFrom();
    const bool refused = from <= 1 || (length >= StateBytes && ++stateReads >= from);
    if (!refused)
        return syscall(SYS_getrandom, buffer, length, flags);
    errno = ENOSYS;
    return -1;
}
