#include "platform/memory.h"

#include <cstdlib>  // defines __GLIBC__ where that is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/name_list.h"

namespace quillmark {

void GiveBackFreeMemory() {
  NameList::ForgetSpareRoom();
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace quillmark
