#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/events/EventBus.h"
#include "net/GameRequestBase.h"
#include "protocol.pb.h"
#include "protocol/EventType.h"

// A request whose type, kind and class steps a test chooses; its steps write into a journal that
// the test shares with its event listeners, so the order of everything shows.
class JournalRequest final : public GameRequestBase<Protocol::OpenLootBoxReq, Protocol::OpenLootBoxRes> {
 public:
  struct Options {
    EventType type = EventType::OpenLootBoxReq;
    bool nonBlock = false;
    bool successHandled = false;  // what the class's success step answers
    bool throwInSuccess = false;
    std::function<void()> duringSuccess;  // runs inside the class's success step
  };

  JournalRequest(std::vector<std::string>& journal, Options options)
      : GameRequestBase(Message()), _journal(journal), _options(std::move(options)) {}

  static std::shared_ptr<JournalRequest> Make(std::vector<std::string>& journal, Options options) {
    return std::make_shared<JournalRequest>(journal, std::move(options));
  }
  static std::shared_ptr<JournalRequest> Make(std::vector<std::string>& journal) { return Make(journal, Options()); }

  // The message every JournalRequest carries.
  static Protocol::OpenLootBoxReq Message() {
    Protocol::OpenLootBoxReq message;
    message.set_type(Protocol::Premium10WithPay);
    return message;
  }

  EventType Type() const override { return _options.type; }
  bool IsNonBlock() const override { return _options.nonBlock; }

 protected:
  bool HandleSuccess(const Protocol::OpenLootBoxRes& response) override {
    _journal.push_back(Tag() + " class success gold=" + std::to_string(response.gold()));
    if (_options.duringSuccess) _options.duringSuccess();
    if (_options.throwInSuccess) throw std::runtime_error("step failed");
    return _options.successHandled;
  }
  bool HandleError(Protocol::ResponseCode code, const Core::ErrorInfo& info) override {
    _journal.push_back(Tag() + " class error " + std::to_string(code));
    return GameRequestBase::HandleError(code, info);
  }

 private:
  std::string Tag() const { return std::string(EventTypeExtensions::Name(_options.type)); }

  std::vector<std::string>& _journal;
  Options _options;
};

// Writes requestQueued and requestProcessed into the journal.
class RequestEventJournal {
 public:
  explicit RequestEventJournal(std::vector<std::string>& journal) {
    _subscriptions.Add(EventBus::Instance().requestQueued.Subscribe(
        [&journal](EventType type) { journal.push_back("queued " + std::string(EventTypeExtensions::Name(type))); }));
    _subscriptions.Add(EventBus::Instance().requestProcessed.Subscribe([&journal](EventType type) {
      journal.push_back("processed " + std::string(EventTypeExtensions::Name(type)));
    }));
  }

 private:
  EventSubscriptions _subscriptions;
};
