#pragma once
// Sole owner of one file descriptor: closed when the owner goes away, or by close(), which
// says whether the kernel reported the close as failed (a write-back error shows up there).
#include <unistd.h>
#include <utility>

namespace core {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) noexcept : m_fd(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    int get() const noexcept { return m_fd; }
    bool valid() const noexcept { return m_fd >= 0; }
    explicit operator bool() const noexcept { return valid(); }

    int release() noexcept { return std::exchange(m_fd, -1); }
    void reset(int fd = -1) noexcept {
        const int old = std::exchange(m_fd, fd);
        if (old >= 0)
            ::close(old); // close() frees the descriptor even when it reports EINTR: never retry
    }
    // False when there was nothing to close or the kernel reported a failure.
    bool close() noexcept {
        const int old = release();
        return old >= 0 && ::close(old) == 0;
    }

private:
    int m_fd = -1;
};

} // namespace core
