#include <gtest/gtest.h>
#include <objbase.h>

// The windows decode their pictures through COM, which each thread opens before use.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const int result = RUN_ALL_TESTS();
  CoUninitialize();
  return result;
}
