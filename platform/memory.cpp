#include "platform/memory.h"

#include "platform/name_list.h"

#include <cstdlib>  // defines __GLIBC__ where that is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quillmark {

void GiveBackFreeMemory() {
  NameList::ForgetSpareRoom();
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace quillmark
