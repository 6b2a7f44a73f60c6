// Test main for every test program: a QApplication exists for the tests (fonts,
// images and widgets need one). The tests set QT_QPA_PLATFORM themselves:
// "offscreen" for model tests, the test command's X server for window tests.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
