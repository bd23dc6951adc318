/*
 * Checks ChatLog as a store of chat lines that also hands each new line to its listeners. A
 * listener is registered under an owner's address, which is also the key for taking it away, and
 * adding a line calls the listeners in the order they came. The listeners write to one shared
 * list, so the order and any missing call can be read from it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/lobby/ChatLog.h"

using ::testing::ElementsAre;

namespace {

Protocol::ChatNotify Line(const std::string& msg) {
  Protocol::ChatNotify chat;
  chat.mutable_log()->set_msg(msg);
  return chat;
}

TEST(ChatLogTest, KeepsEveryLineInOrderAndTellsListenersInTheOrderAdded) {
  ChatLog log;
  std::vector<std::string> heard;
  // Owners are told apart by address alone; the values are never read.
  int first = 0;
  int second = 0;
  log.AddListener(&first, [&](const Protocol::ChatNotify& c) { heard.push_back("first " + c.log().msg()); });
  log.AddListener(&second, [&](const Protocol::ChatNotify& c) { heard.push_back("second " + c.log().msg()); });
  // This owner already has a listener, so the second one is not taken: "again a" is never heard.
  log.AddListener(&first, [&](const Protocol::ChatNotify& c) { heard.push_back("again " + c.log().msg()); });
  log.AddLog(Line("a"));
  log.RemoveListener(&first);
  log.AddLog(Line("b"));

  EXPECT_THAT(heard, ElementsAre("first a", "second a", "second b"));
  ASSERT_EQ(log.Count(), 2u);
  EXPECT_EQ(log.GetLog(0).log().msg(), "a");
  EXPECT_EQ(log.GetLog(1).log().msg(), "b");
  // Two lines have the indexes 0 and 1, so 2 is the first one out of range.
  EXPECT_THROW(log.GetLog(2), std::out_of_range);
  // Clearing drops the lines but not the listeners: the one under the second owner is still there.
  log.Clear();
  EXPECT_EQ(log.Count(), 0u);
  EXPECT_EQ(log.ListenerCount(), 1u);
}

TEST(ChatLogTest, AListenerTakenAwayByAnotherIsNotCalledForThatLine) {
  ChatLog log;
  int first = 0;
  int second = 0;
  std::vector<std::string> heard;
  log.AddListener(&first, [&](const Protocol::ChatNotify&) {
    heard.push_back("first");
    // The removal happens while the line is being handed out, so delivery must cope with a list
    // that changes under it and skip a listener that was still due.
    log.RemoveListener(&second);
  });
  log.AddListener(&second, [&](const Protocol::ChatNotify&) { heard.push_back("second"); });
  log.AddLog(Line("a"));
  EXPECT_THAT(heard, ElementsAre("first"));
}

}  // namespace
