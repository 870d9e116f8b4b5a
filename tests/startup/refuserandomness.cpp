// Loaded before the C library (LD_PRELOAD), it stands for a kernel that
// refuses its randomness: every getrandom(2) fails, as it does on a kernel
// without the call or in a sandbox that forbids it.

#include <cerrno>
#include <cstddef>
#include <sys/types.h>

extern "C" ssize_t getrandom(void *, std::size_t, unsigned int)
{
    errno = ENOSYS;
    return -1;
}
