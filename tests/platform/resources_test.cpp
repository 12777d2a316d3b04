#include "platform/resources.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

namespace {

QSize GifSize(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer, "gif");
  return reader.read().size();
}

TEST(ResourcesTest, NumberedAndNamedPicturesLoad) {
  EXPECT_EQ(GifSize(platform::ResourceGif(101)), QSize(48, 30));
  EXPECT_EQ(GifSize(platform::ResourceFile("table_1024.gif")), QSize(1024, 768));
  EXPECT_TRUE(platform::ResourceGif(450).isEmpty());
  EXPECT_TRUE(platform::ResourceFile("../gif/101.gif").isEmpty());
}

}  // namespace
