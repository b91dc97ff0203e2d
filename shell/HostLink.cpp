/*
 * Adapts the window link to HostLink for one host window: each call forwards to the link with the
 * stored host handle, and Publish registers one of this program's windows. The link is held by
 * reference and must outlive the returned object.
 */
#include "shell/HostLink.h"

#include "platform/hostlink/WindowLink.h"

namespace {

class LinkedHost : public HostLink {
 public:
  LinkedHost(qv::WindowLink& link, HWND host) : link_(link), host_(host) {}

  bool Post(UINT message, WPARAM wParam, LPARAM lParam, bool toFront) override {
    return link_.PostTo(host_, message, wParam, lParam, toFront);
  }
  bool Probe() override { return link_.Probe(host_); }
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam, bool toFront) override {
    return link_.SendTo(host_, message, wParam, lParam, toFront);
  }
  void Publish(HWND window) override { link_.Publish(window); }

 private:
  qv::WindowLink& link_;
  HWND host_;
};

}  // namespace

std::unique_ptr<HostLink> ConnectHost(qv::WindowLink& link, HWND host) {
  return std::make_unique<LinkedHost>(link, host);
}
