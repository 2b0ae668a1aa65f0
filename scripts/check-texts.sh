#!/usr/bin/env bash
# Fails on a text of the program (a string literal under src/) that spells what the program says in
# a form it does not use:
#   ください      the program writes 下さい;
#   予想・結果    step ⑥ is 予想･結果, with the half-width middle dot;
#   ( and )       in a text that holds Japanese the program writes （ and ）, and so in a literal
#                 that is nothing but blanks and parentheses (a piece of such a text).
# The texts of scripts/texts-as-they-stand.txt are the original program's own words (captions,
# status texts, the explanations of the windows, the words of the web pages) and stay exactly as
# they stand: a literal that is one of them, or a piece of one holding Japanese, passes, and where
# a longer literal quotes one, the quote is left out of the check. Comments are not texts and are
# not read. A text that a window or a line builds from pieces is checked piece by piece: a
# parenthesis in an ASCII piece next to other text (such as "): ") is not seen.
# Usage: scripts/check-texts.sh (from anywhere); prints each literal with the form to use.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! find src \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 perl -CSD -Mutf8 -Mstrict -Mwarnings -e '
    my $kept_file = "scripts/texts-as-they-stand.txt";
    open(my $kf, "<", $kept_file) or die "check-texts: cannot read $kept_file\n";
    my @kept = sort { length($b) <=> length($a) } grep { length && !/^#/ } map { chomp; $_ } <$kf>;
    close $kf;

    # The string literals of a C++ file as [line, text], comments and character literals skipped.
    sub literals {
      my ($s) = @_;
      my @out;
      my $line = 1;
      # Literals that follow one another with only blanks between are one text, as the compiler
      # joins them: a word cut across two lines is read whole.
      my $joined = 0;
      while ($s =~ m{\G(?:(//[^\n]*)|(/\*.*?\*/)|((?<![A-Za-z0-9_])(?:u8|[uUL])?R"([^(\s]*)\((.*?)\)\4")|("((?:[^"\\\n]|\\.)*)")|(\x27(?:[^\x27\\\n]|\\.)*\x27)|(\n)|(.))}gs) {
        my $text = defined $5 ? $5 : $7;
        my $token = $&;
        if (defined $text) {
          if ($joined) { $out[-1][1] .= $text; } else { push @out, [$line, $text]; }
          $joined = 1;
        } elsif ($token !~ /\A\s\z/) {
          $joined = 0;
        }
        $line += ($token =~ tr/\n//);
      }
      return @out;
    }

    my $status = 0;
    for my $file (@ARGV) {
      open(my $fh, "<", $file) or die "check-texts: cannot read $file\n";
      local $/;
      my $source = <$fh>;
      close $fh;
      for my $literal (literals($source)) {
        my ($line, $text) = @$literal;
        # One of the kept texts, or a piece of one ("(" alone is a piece of a text of the program).
        next if $text =~ /[^\x00-\x7f]/ && grep { index($_, $text) >= 0 } @kept;
        my $rest = $text;
        for my $k (@kept) { $rest =~ s/\Q$k\E/\x{0}/g; }
        my @wrong;
        push @wrong, "ください → 下さい" if $rest =~ /ください/;
        push @wrong, "予想・結果 → 予想･結果" if $rest =~ /予想・結果/;
        push @wrong, "( ) → （ ）" if $rest =~ /[()]/ && ($rest =~ /[^\x00-\x7f]/ || $rest =~ /\A[ ()]*\z/);
        next unless @wrong;
        print "$file:$line: \"$text\": ", join("; ", @wrong), "\n";
        $status = 1;
      }
    }
    exit $status;
  '; then
  exit 1
fi
echo "texts: the program's texts are written in its forms"
