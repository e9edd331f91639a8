#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/net/HttpClient.h"
#include "sdk/core/BackgroundSender.h"
#include "sdk/core/ConcurrentEventQueue.h"
#include "sdk/core/ConfigResponse.h"
#include "sdk/core/Environment.h"
#include "sdk/core/ErrorMessage.h"
#include "sdk/core/EventItem.h"
#include "sdk/core/HttpStatus.h"
#include "sdk/core/LoginInfo.h"
#include "sdk/core/LoginResponse.h"
#include "sdk/core/ORQEvent.h"
#include "sdk/core/ORQRequestResolver.h"
#include "sdk/core/ORQSerializer.h"
#include "sdk/core/RequestContentType.h"
#include "sdk/core/RequestInfo.h"
#include "sdk/core/ResponseResolver.h"
#include "sdk/core/SessionHooks.h"
#include "sdk/core/StatusCode.h"

namespace orq {

using ErrorCallback = std::function<void(int64_t status, const std::string& message)>;
template <class T>
using SuccessCallback = std::function<void(std::optional<T> value)>;

// The SDK component: settings, login session, request pipeline, event queue.
class ORQService : public plat::Component {
 public:
  // Setting keys read by LoadSettings().
  static constexpr const char* SETTING_APP_ID = "orq.appId";
  static constexpr const char* SETTING_LOGIN_RETRY = "orq.loginRetry";
  static constexpr const char* SETTING_LOG_RUNTIME = "orq.logRuntime";
  static constexpr const char* SETTING_ENVIRONMENT = "orq.environment";
  static constexpr const char* SETTING_AUTO_LOGIN = "orq.autoLogin";
  static constexpr const char* SETTING_CA_FILE = "orq.caFile";

  static ORQService* instance;
  static ORQService* GetInstance() { return instance; }

  ORQService();
  ~ORQService() override;

  std::shared_ptr<ResponseResolver> responseResolver;
  std::string appId;
  int32_t loginRetry = 3;
  std::atomic<bool> logRuntime{false};
  Environment environment = Environment::Production;
  bool autoLogin = true;
  std::optional<LoginInfo> loginInfo;
  int32_t retryCount = 0;
  std::atomic<bool> shouldRelogin{false};
  RequestContentType requestContentType = RequestContentType::Json;
  int64_t utcTimeFromStartUp = 0;
  double timeSendScore = 0;
  double timePlay = 0;
  ORQEvent<> OnLoginSuccess;
  ORQEvent<const std::string&> OnMaintain;
  SessionHooks sessionHooks;  // set by ORQAnalytics::Attach
  std::string UserId;
  std::deque<EventItem> requestQueueMainThread;
  ConcurrentEventQueue requestQueue;

  // Reads appId, loginRetry, logRuntime, environment, autoLogin, the hosts and
  // the CA file from plat::Settings.
  void LoadSettings();

  // ---- configuration and login ----
  virtual LoginInfo GetLoginInfo(const std::string& appId) = 0;
  void Start() override;
  virtual void GetConfig(std::function<void(std::optional<ConfigResponse>)> onSuccess, const std::string& deviceId);
  virtual void Init(Environment environment, const std::string& deviceId);
  virtual void Init(Environment environment);
  virtual void Init();
  virtual void Init(const std::string& deviceId);
  void Init(const LoginInfo& loginInfo);
  LoginInfo& GetLoginInfo();
  void SetEnvironment(Environment environment);
  void Login();
  void ProcessLoginInfo(std::optional<LoginResponse> reply);
  plat::Routine IETryRelogin();

  // ---- logging (only with logRuntime) ----
  virtual void Log(const std::string& message);
  virtual void LogError(const std::string& errorMessage);
  virtual void LogWarning(const std::string& errorMessage);
  virtual void LogException(const std::exception& exception);
  virtual void LogRequestInfo(const RequestInfo& requestInfo, long responseCode);

  void Awake() override;
  void FixedUpdate() override;
  virtual ORQRequestResolver& GetRequestResolver() = 0;
  virtual std::shared_ptr<IORQResponseResolver> GetResponseResolver() = 0;
  void OnApplicationQuit() override;
  void OnApplicationPause(bool pause) override;
  void OnDestroy() override;

  // ---- session queries ----
  bool IsLoggedIn() const;
  std::string GetToken() const;  // a consistent copy; never log it
  const std::string& GetAppId() const { return appId; }
  RequestContentType GetRequestContentType() const { return requestContentType; }
  void SetRequestContentType(RequestContentType type) { requestContentType = type; }
  static std::string GetSDKVersion() { return LoginInfo::SDK_VERSION; }
  int64_t GetUTCTimeInTicks() const;
  bool IsAllowSendScore() const;
  void ResetTimeSendScore() { timeSendScore = 0; }
  std::chrono::system_clock::time_point GetLoginTimestamp() const;
  static bool IsBrowserPlayer();

  // ---- request pipeline ----
  ResponseResolver& GetResolver() { return *responseResolver; }

  template <class T>
  plat::Routine SendRequest(RequestInfo requestInfo, SuccessCallback<T> successCallback, ErrorCallback errorCallback,
                            bool forceAuthen);
  template <class T>
  plat::Routine SendMultiPartFormData(FormData formData, RequestInfo requestInfo, bool forceAuthen,
                                      SuccessCallback<T> successCallback, ErrorCallback errorCallback);
  // Starts the routine on this component.
  template <class T>
  void StartRequest(RequestInfo requestInfo, SuccessCallback<T> successCallback, ErrorCallback errorCallback,
                    bool forceAuthen) {
    StartCoroutine(SendRequest<T>(std::move(requestInfo), std::move(successCallback), std::move(errorCallback),
                                  forceAuthen));
  }
  // Runs the request on a background thread; the reply text goes to
  // requestInfo.callback there.
  std::future<void> SendRequestAsync(RequestInfo requestInfo);

  // ---- event batching ----
  void AddLogRequestToQueue(EventItem eventItem);
  void SendQueue();
  void SendEventBatchMainThread(std::vector<EventItem> batch);
  std::future<void> SendEventBatchBackgroundThread(std::vector<EventItem> batch);
  // On a pool thread: builds the batch body and sends it.
  void SendEventBatchBlocking(const std::string& url, const std::vector<EventItem>& batch);
  // The batch endpoint for the current content type.
  std::string EventBatchUrl() const;
  BackgroundSender& backgroundSender() { return *sender_; }

 protected:
  void ClearToken();
  void SetToken(std::string token);
  void ShutdownBackground();

 private:
  // One main-thread transfer; cancels itself when the routine's frame goes.
  struct PendingHttp {
    uint64_t id = 0;
    bool done = false;
    plat::HttpResponse response;
    ~PendingHttp();
  };
  static std::shared_ptr<PendingHttp> StartTransfer(plat::HttpRequest request);

  // The multipart sender tests 401 before it reads the error body, has no maintenance branch
  // and no second try with the transport text when the error callback fails.
  enum class ReplyKind { Plain, MultiPart };
  template <class T>
  void HandleReply(ReplyKind kind, const RequestInfo& requestInfo, const plat::HttpResponse& response,
                   const SuccessCallback<T>& successCallback, const ErrorCallback& errorCallback);
  // A reply without a success status, after the log line.
  void HandleFailedReply(ReplyKind kind, const plat::HttpResponse& response, const ErrorCallback& errorCallback);
  void CallError(const ErrorCallback& errorCallback, int64_t status, const std::string& message);
  void RunRequestBlocking(RequestInfo& requestInfo);
  void FlushQueueOnPause();
  void FlushJob(const std::string& url);
  // Pool side of SendQueue: sends the reserved batches one by one, helped by at most
  // BackgroundSender::DEFAULT_THREADS - 1 more drains while batches wait.
  void DrainReservedBatches();
  bool TryAddDrain();
  std::shared_ptr<const std::string> BatchUrl() const;
  plat::Routine DelayedLogin(float seconds);
  std::optional<RequestInfo> MakeLoginRequest();

  mutable std::mutex sessionMutex_;  // orqToken and loginTimestamp
  std::string orqToken;
  std::chrono::system_clock::time_point loginTimestamp;
  std::unique_ptr<BackgroundSender> sender_;
  std::atomic<size_t> drains_{0};  // drain jobs posted or running
  // The batch endpoint, rebuilt on the main thread when its host or content type changes.
  mutable std::mutex batchUrlMutex_;
  std::shared_ptr<const std::string> batchUrl_;
  std::string batchUrlHost_;
  RequestContentType batchUrlType_ = RequestContentType::Json;
};

// ---------------------------------------------------------------- templates

template <class T>
plat::Routine ORQService::SendRequest(RequestInfo requestInfo, SuccessCallback<T> successCallback,
                                      ErrorCallback errorCallback, bool forceAuthen) {
  if (forceAuthen && !IsLoggedIn()) co_return;
  auto pending = StartTransfer(requestInfo.ToEngineRequest(GetToken()));
  co_await plat::WaitUntil([p = pending.get()] { return p->done; });
  HandleReply<T>(ReplyKind::Plain, requestInfo, pending->response, successCallback, errorCallback);
}

template <class T>
plat::Routine ORQService::SendMultiPartFormData(FormData formData, RequestInfo requestInfo, bool forceAuthen,
                                                SuccessCallback<T> successCallback, ErrorCallback errorCallback) {
  if (forceAuthen && !IsLoggedIn()) co_return;
  auto pending = StartTransfer(requestInfo.ToMultiPartRequest(formData, GetToken()));
  co_await plat::WaitUntil([p = pending.get()] { return p->done; });
  HandleReply<T>(ReplyKind::MultiPart, requestInfo, pending->response, successCallback, errorCallback);
}

template <class T>
void ORQService::HandleReply(ReplyKind kind, const RequestInfo& requestInfo, const plat::HttpResponse& response,
                             const SuccessCallback<T>& successCallback, const ErrorCallback& errorCallback) {
  try {
    LogRequestInfo(requestInfo, response.status);
    if (response.status > 0 && response.status < 400) {
      // The buffering download always yields a body, possibly empty.
      if (successCallback) successCallback(ORQSerializer::Deserialize<T>(response.body, GetResolver()));
      return;
    }
    HandleFailedReply(kind, response, errorCallback);
  } catch (const std::exception& e) {
    CallError(errorCallback, 500, e.what());
    LogException(e);
  }
}

}  // namespace orq
