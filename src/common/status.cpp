/*
 * Builds failure texts and classifies them. FromErrno makes "<path> <action>（<errno text>）", calls
 * ENOENT NotFound and anything else an IoError, and marks all errors except ENOENT and EBADMSG as
 * the system's. WithRemedy appends the words that send the user to a step, and Reason strips them
 * again. Shown escapes control bytes for texts, and StepFailures counts and lists the collected
 * failures.
 */
#include "common/status.h"

#include <cerrno>
#include <string>

namespace radadovur::common {

Status Status::FromErrno(std::string_view action, std::string path, int error) {
  // Only the detail text is escaped; path_ keeps the path as given.
  std::string detail = Shown(path) + " " + std::string(action) + "（" + ErrnoText(error) + "）";
  Status status(error == ENOENT ? Code::kNotFound : Code::kIoError, std::move(path), std::move(detail));
  status.error_number_ = error;
  // EBADMSG, the errno of a file not as its step left it, counts as a data failure rather than the
  // system's.
  status.system_ = error != ENOENT && error != EBADMSG;
  return status;
}

Status Status::WithRemedy(std::string step, Redo redo) const {
  Status s = *this;
  // An OK status, or an empty step, comes back unchanged with remedy_ still empty.
  if (ok() || step.empty()) return s;
  // Built from ToString, so a status with no detail gets its path followed by the redo words.
  s.detail_ = ToString() + "。" + RedoWords(step, redo);
  s.remedy_ = std::move(step);
  s.redo_ = redo;
  return s;
}

std::string Status::Reason() const {
  std::string text = ToString();
  if (remedy_.empty()) return text;
  const std::string words = "。" + RedoWords(remedy_, redo_);
  // Strips only an exact tail match. For example, "X。⑤計算をやり直して下さい" gives "X". If a later
  // WithDetail replaced the text, nothing matches and the text is returned whole.
  if (text.ends_with(words)) text.resize(text.size() - words.size());
  return text;
}

std::string Status::RedoWords(std::string_view step, Redo redo) {
  return std::string(step) + (redo == Redo::kFromStep ? "から" : "を") + "やり直して下さい";
}

// The system's own texts are English; the ones a user may meet are told here, any other in
// Japanese with its number.
std::string ErrnoText(int error) {
  switch (error) {
    case ENOENT: return "ありません";
    case EACCES:
    case EPERM: return "権限がありません";
    case ENOTDIR: return "途中にフォルダでないものがあります";
    case EISDIR: return "フォルダです";
    case ENOSPC: return "ディスクの空きがありません";
    case EDQUOT: return "ディスクの割り当てを超えました";
    case EROFS: return "読み取り専用です";
    case EEXIST: return "すでにあります";
    case ENAMETOOLONG: return "名前が長すぎます";
    case ELOOP: return "リンクが多すぎるか、リンクです";
    case EIO: return "ディスクの読み書きに失敗しました";
    case EMFILE:
    case ENFILE: return "開いているファイルが多すぎます";
    case EBUSY: return "使用中です";
    case ENXIO: return "通常のファイルではありません";
    case ENOTEMPTY: return "フォルダが空ではありません";
    case EXDEV: return "別のディスクへは移せません";
    case EINVAL: return "正しくない指定です";
    case EFBIG: return "ファイルが大きすぎます";
    case ENOMEM: return "メモリが足りません";
    case EINTR: return "途中で割り込まれました";
    case EBADF: return "開いていないファイルを使おうとしました";
    case EAGAIN: return "いまは使えません。少し待ってからもう一度試して下さい";
    case ENOLCK: return "ロックを使えません";
    case EOPNOTSUPP: return "このディスクではできない操作です";
    case ETXTBSY: return "実行中のプログラムのファイルです";
    case ESTALE: return "ネットワークのファイルが古くなりました";
    case ENODEV: return "そのようなデバイスはありません";
    case ENOSYS: return "このシステムではできない操作です";
    case EPIPE: return "書き込み先が閉じられました";
    case EMLINK: return "リンクが多すぎます";
    case ETIMEDOUT: return "時間切れになりました";
    case ESRCH: return "そのようなプロセスはありません";
    case ECHILD: return "子プロセスがありません";
    case E2BIG: return "引数が長すぎます";
    case ENOEXEC: return "実行できない形式です";
    case ESPIPE: return "位置を移せないファイルです";
    case ERANGE: return "値が範囲を超えました";
    // Any unlisted errno shows its number, for example 71 becomes "システムのエラー（番号 71）".
    default: return "システムのエラー（番号 " + std::to_string(error) + "）";
  }
}

std::string Shown(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : value) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes 0x80 and above pass unchanged, so multibyte UTF-8 stays intact. For example, a
    // newline, 0x0A, becomes "\x0A": the high nibble 0 gives '0', the low nibble 10 gives 'A'.
    if (b < 0x20 || b == 0x7F) {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::string Status::ToString() const {
  if (ok()) return "OK";
  // A failure with no detail shows its path.
  return detail_.empty() ? path_ : detail_;
}

size_t StepFailures::Failed() const {
  size_t failed = 0;
  // Items that are failure, skipped, failure give 2.
  for (const Status& status : items) failed += status.IsSkipped() ? 0 : 1;
  return failed;
}

std::vector<std::string> StepFailures::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(items.size());
  for (const auto& s : items) texts.push_back(s.ToString());
  return texts;
}

}  // namespace radadovur::common
