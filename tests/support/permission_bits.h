#pragma once

#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace quillmark::testing {

// Root passes every permission check, so a test that relies on permission bits first lays down
// the capabilities that let it; they come back when the object goes.
class PermissionBitsApply {
 public:
  PermissionBitsApply() {
#ifdef __linux__
    if (geteuid() != 0) return;
    if (syscall(SYS_capget, &header_, saved_) != 0) {
      failed_ = true;
      return;
    }
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    failed_ = syscall(SYS_capset, &header_, reduced) != 0;
    dropped_ = !failed_;
#endif
  }
  ~PermissionBitsApply() {
#ifdef __linux__
    if (dropped_) syscall(SYS_capset, &header_, saved_);
#endif
  }
  PermissionBitsApply(const PermissionBitsApply&) = delete;
  PermissionBitsApply& operator=(const PermissionBitsApply&) = delete;

  bool failed() const { return failed_; }

 private:
  bool failed_ = false;
  bool dropped_ = false;
#ifdef __linux__
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
#endif
};

}  // namespace quillmark::testing
