<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="en_US">
<context>
    <name>Quillory</name>
    <message>
        <source>File</source>
        <translation>파일</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>편집</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>선택</translation>
    </message>
    <message>
        <source>Lines</source>
        <translation>줄</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>서식</translation>
    </message>
    <message>
        <source>Go</source>
        <translation>이동</translation>
    </message>
    <message>
        <source>View</source>
        <translation>보기</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>창</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>도움말</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>최근 항목 열기</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>삽입</translation>
    </message>
    <message>
        <source>About Quillory</source>
        <translation>Quillory 정보</translation>
    </message>
    <message>
        <source>Set as Default Markdown App…</source>
        <translation>기본 마크다운 앱으로 설정…</translation>
    </message>
    <message>
        <source>Quit Quillory</source>
        <translation>Quillory 종료</translation>
    </message>
    <message>
        <source>New</source>
        <translation>새로 만들기</translation>
    </message>
    <message>
        <source>New Tab</source>
        <translation>새 탭</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>열기…</translation>
    </message>
    <message>
        <source>Open Folder…</source>
        <translation>폴더 열기…</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>Save…</source>
        <translation>저장…</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>다른 이름으로 저장…</translation>
    </message>
    <message>
        <source>Save All</source>
        <translation>모두 저장</translation>
    </message>
    <message>
        <source>Revert to Saved…</source>
        <translation>저장된 상태로 되돌리기…</translation>
    </message>
    <message>
        <source>Print Preview / Save PDF…</source>
        <translation>인쇄 미리보기 / PDF로 저장…</translation>
    </message>
    <message>
        <source>Clear Menu</source>
        <translation>목록 지우기</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>제목 없음</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>실행 취소</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>다시 실행</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>잘라내기</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>복사</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>붙여넣기</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>모두 선택</translation>
    </message>
    <message>
        <source>Find…</source>
        <translation>찾기…</translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation>다음 찾기</translation>
    </message>
    <message>
        <source>Find Previous</source>
        <translation>이전 찾기</translation>
    </message>
    <message>
        <source>Find and Replace…</source>
        <translation>찾아 바꾸기…</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>굵게</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>기울임꼴</translation>
    </message>
    <message>
        <source>Inline Code</source>
        <translation>인라인 코드</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>링크</translation>
    </message>
    <message>
        <source>Insert Block…</source>
        <translation>블록 삽입…</translation>
    </message>
    <message>
        <source>Command Palette…</source>
        <translation>명령 팔레트…</translation>
    </message>
    <message>
        <source>Quick Open…</source>
        <translation>빠른 열기…</translation>
    </message>
    <message>
        <source>Go to Heading…</source>
        <translation>제목으로 이동…</translation>
    </message>
    <message>
        <source>Go to Line…</source>
        <translation>줄로 이동…</translation>
    </message>
    <message>
        <source>Find in Folder…</source>
        <translation>폴더에서 찾기…</translation>
    </message>
    <message>
        <source>Document Outline</source>
        <translation>문서 개요</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>소스</translation>
    </message>
    <message>
        <source>Side by Side</source>
        <translation>나란히 보기</translation>
    </message>
    <message>
        <source>Reading</source>
        <translation>읽기</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>확대</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>축소</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>실제 크기</translation>
    </message>
    <message>
        <source>Enter Full Screen</source>
        <translation>전체 화면 시작</translation>
    </message>
    <message>
        <source>Exit Full Screen</source>
        <translation>전체 화면 종료</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>최소화</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>확대/축소</translation>
    </message>
    <message>
        <source>Bring All to Front</source>
        <translation>모두 앞으로 가져오기</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts…</source>
        <translation>키보드 단축키…</translation>
    </message>
    <message>
        <source>Send Feedback…</source>
        <translation>피드백 보내기…</translation>
    </message>
    <message>
        <source>Draft Feedback…</source>
        <translation>피드백 초안 작성…</translation>
    </message>
    <message>
        <source>Open Example Document</source>
        <translation>예제 문서 열기</translation>
    </message>
    <message>
        <source>Third-Party Notices</source>
        <translation>오픈 소스 고지</translation>
    </message>
    <message>
        <source>New Markdown File…</source>
        <translation>새 마크다운 파일…</translation>
    </message>
    <message>
        <source>New Folder…</source>
        <translation>새 폴더…</translation>
    </message>
    <message>
        <source>Refresh Folder</source>
        <translation>폴더 새로 고침</translation>
    </message>
    <message>
        <source>Collapse All Folders</source>
        <translation>모든 폴더 접기</translation>
    </message>
    <message>
        <source>Close Folder</source>
        <translation>폴더 닫기</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>파일 관리자에서 보기</translation>
    </message>
    <message>
        <source>Copy Path</source>
        <translation>경로 복사</translation>
    </message>
    <message>
        <source>Copy File Name</source>
        <translation>파일 이름 복사</translation>
    </message>
    <message>
        <source>Select Word</source>
        <translation>단어 선택</translation>
    </message>
    <message>
        <source>Select Line</source>
        <translation>줄 선택</translation>
    </message>
    <message>
        <source>Select Paragraph</source>
        <translation>문단 선택</translation>
    </message>
    <message>
        <source>Add Next Occurrence</source>
        <translation>다음 일치 항목 선택에 추가</translation>
    </message>
    <message>
        <source>Select All Occurrences</source>
        <translation>일치 항목 모두 선택</translation>
    </message>
    <message>
        <source>Split Selection into Lines</source>
        <translation>선택 영역을 줄 단위로 나누기</translation>
    </message>
    <message>
        <source>Single Cursor</source>
        <translation>커서 하나만 남기기</translation>
    </message>
    <message>
        <source>Duplicate Line or Selection</source>
        <translation>줄 또는 선택 영역 복제</translation>
    </message>
    <message>
        <source>Delete Lines</source>
        <translation>줄 삭제</translation>
    </message>
    <message>
        <source>Move Lines Up</source>
        <translation>줄을 위로 이동</translation>
    </message>
    <message>
        <source>Move Lines Down</source>
        <translation>줄을 아래로 이동</translation>
    </message>
    <message>
        <source>Join Lines</source>
        <translation>줄 합치기</translation>
    </message>
    <message>
        <source>Insert Line Above</source>
        <translation>위에 줄 삽입</translation>
    </message>
    <message>
        <source>Insert Line Below</source>
        <translation>아래에 줄 삽입</translation>
    </message>
    <message>
        <source>Indent</source>
        <translation>들여쓰기</translation>
    </message>
    <message>
        <source>Outdent</source>
        <translation>내어쓰기</translation>
    </message>
    <message>
        <source>Sort Lines Ascending</source>
        <translation>줄 오름차순 정렬</translation>
    </message>
    <message>
        <source>Sort Lines Descending</source>
        <translation>줄 내림차순 정렬</translation>
    </message>
    <message>
        <source>Reverse Lines</source>
        <translation>줄 순서 뒤집기</translation>
    </message>
    <message>
        <source>Remove Duplicate Lines</source>
        <translation>중복된 줄 제거</translation>
    </message>
    <message>
        <source>Trim Trailing Whitespace</source>
        <translation>줄 끝 공백 제거</translation>
    </message>
    <message>
        <source>Convert Indentation to Spaces</source>
        <translation>들여쓰기를 공백으로 변환</translation>
    </message>
    <message>
        <source>Convert Indentation to Tabs</source>
        <translation>들여쓰기를 탭으로 변환</translation>
    </message>
    <message>
        <source>Uppercase</source>
        <translation>대문자로 바꾸기</translation>
    </message>
    <message>
        <source>Lowercase</source>
        <translation>소문자로 바꾸기</translation>
    </message>
    <message>
        <source>Title Case</source>
        <translation>단어 첫 글자를 대문자로</translation>
    </message>
    <message>
        <source>Slugify Selection</source>
        <translation>선택 영역을 슬러그로 변환</translation>
    </message>
    <message>
        <source>Escape Markdown</source>
        <translation>마크다운 기호 이스케이프</translation>
    </message>
    <message>
        <source>Unescape Markdown</source>
        <translation>마크다운 이스케이프 해제</translation>
    </message>
    <message>
        <source>Paste URL as Link</source>
        <translation>URL을 링크로 붙여넣기</translation>
    </message>
    <message>
        <source>Copy Rendered HTML</source>
        <translation>렌더링된 HTML 복사</translation>
    </message>
    <message>
        <source>Strikethrough</source>
        <translation>취소선</translation>
    </message>
    <message>
        <source>Inline Math</source>
        <translation>인라인 수식</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>이미지</translation>
    </message>
    <message>
        <source>Block Quote</source>
        <translation>인용문</translation>
    </message>
    <message>
        <source>Bulleted List</source>
        <translation>글머리 기호 목록</translation>
    </message>
    <message>
        <source>Numbered List</source>
        <translation>번호 매기기 목록</translation>
    </message>
    <message>
        <source>Toggle Task List</source>
        <translation>할 일 목록 켜기/끄기</translation>
    </message>
    <message>
        <source>Toggle Task Done</source>
        <translation>할 일 완료 표시 전환</translation>
    </message>
    <message>
        <source>Toggle Comment</source>
        <translation>주석 처리 켜기/끄기</translation>
    </message>
    <message>
        <source>Plain Paragraph</source>
        <translation>일반 문단</translation>
    </message>
    <message>
        <source>Heading 1</source>
        <translation>제목 1</translation>
    </message>
    <message>
        <source>Heading 2</source>
        <translation>제목 2</translation>
    </message>
    <message>
        <source>Heading 3</source>
        <translation>제목 3</translation>
    </message>
    <message>
        <source>Heading 4</source>
        <translation>제목 4</translation>
    </message>
    <message>
        <source>Heading 5</source>
        <translation>제목 5</translation>
    </message>
    <message>
        <source>Heading 6</source>
        <translation>제목 6</translation>
    </message>
    <message>
        <source>Focus Sidebar</source>
        <translation>사이드바로 포커스 이동</translation>
    </message>
    <message>
        <source>Beginning of Document</source>
        <translation>문서 처음으로</translation>
    </message>
    <message>
        <source>End of Document</source>
        <translation>문서 끝으로</translation>
    </message>
    <message>
        <source>Previous Heading</source>
        <translation>이전 제목</translation>
    </message>
    <message>
        <source>Next Heading</source>
        <translation>다음 제목</translation>
    </message>
    <message>
        <source>Previous Incomplete Task</source>
        <translation>이전 미완료 할 일</translation>
    </message>
    <message>
        <source>Next Incomplete Task</source>
        <translation>다음 미완료 할 일</translation>
    </message>
    <message>
        <source>Previous Tab</source>
        <translation>이전 탭</translation>
    </message>
    <message>
        <source>Next Tab</source>
        <translation>다음 탭</translation>
    </message>
    <message>
        <source>Toggle Sidebar</source>
        <translation>사이드바 보기/숨기기</translation>
    </message>
    <message>
        <source>Toggle Line Numbers</source>
        <translation>줄 번호 보기/숨기기</translation>
    </message>
    <message>
        <source>Toggle Word Wrap</source>
        <translation>자동 줄 바꿈 켜기/끄기</translation>
    </message>
    <message>
        <source>Toggle Spelling Check</source>
        <translation>맞춤법 검사 켜기/끄기</translation>
    </message>
    <message>
        <source>Document Statistics</source>
        <translation>문서 통계</translation>
    </message>
    <message>
        <source>Flowchart</source>
        <translation>순서도</translation>
    </message>
    <message>
        <source>Sequence Diagram</source>
        <translation>시퀀스 다이어그램</translation>
    </message>
    <message>
        <source>State Diagram</source>
        <translation>상태 다이어그램</translation>
    </message>
    <message>
        <source>Pie Chart</source>
        <translation>파이 차트</translation>
    </message>
    <message>
        <source>Equation</source>
        <translation>수식</translation>
    </message>
    <message>
        <source>Table</source>
        <translation>표</translation>
    </message>
    <message>
        <source>Task List</source>
        <translation>할 일 목록</translation>
    </message>
    <message>
        <source>Code Block</source>
        <translation>코드 블록</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>메모</translation>
    </message>
    <message>
        <source>Footnote</source>
        <translation>각주</translation>
    </message>
    <message>
        <source>Horizontal Rule</source>
        <translation>구분선</translation>
    </message>
    <message>
        <source>Hard Line Break</source>
        <translation>강제 줄 바꿈</translation>
    </message>
    <message>
        <source>Current Date</source>
        <translation>오늘 날짜</translation>
    </message>
    <message>
        <source>Current Time</source>
        <translation>현재 시각</translation>
    </message>
    <message>
        <source>Date and Time</source>
        <translation>날짜와 시각</translation>
    </message>
    <message>
        <source>Open a folder first</source>
        <translation>먼저 폴더를 여세요</translation>
    </message>
    <message>
        <source>Open a file or folder first</source>
        <translation>먼저 파일이나 폴더를 여세요</translation>
    </message>
    <message>
        <source>Save the document first</source>
        <translation>먼저 문서를 저장하세요</translation>
    </message>
    <message>
        <source>Open another tab first</source>
        <translation>먼저 다른 탭을 여세요</translation>
    </message>
    <message>
        <source>No headings in this document</source>
        <translation>이 문서에는 제목이 없습니다</translation>
    </message>
    <message>
        <source>%ld words  ·  %ld characters  ·  %ld lines</source>
        <translation>단어 %ld개  ·  글자 %ld자  ·  %ld줄</translation>
    </message>
    <message>
        <source>New Folder</source>
        <translation>새 폴더</translation>
    </message>
    <message>
        <source>The folder “%1” could not be created.</source>
        <translation>“%1” 폴더를 만들 수 없습니다.</translation>
    </message>
    <message>
        <source>A file or folder of that name exists, or the folder is not writable.</source>
        <translation>같은 이름의 파일이나 폴더가 이미 있거나, 이 폴더에 쓸 수 없습니다.</translation>
    </message>
    <message>
        <source>The file “%1” could not be created.</source>
        <translation>“%1” 파일을 만들 수 없습니다.</translation>
    </message>
    <message>
        <source>Open Markdown files with Quillory?</source>
        <translation>마크다운 파일을 Quillory로 열까요?</translation>
    </message>
    <message>
        <source>This changes the default app for Markdown documents in your file manager and the other apps of your desktop. You can change it back in the file manager: Properties → Open With.</source>
        <translation>파일 관리자와 데스크톱의 다른 앱에서 마크다운 문서를 여는 기본 앱이 바뀝니다. 파일 관리자의 속성 → 연결 프로그램에서 되돌릴 수 있습니다.</translation>
    </message>
    <message>
        <source>Set as Default</source>
        <translation>기본으로 설정</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Quillory is now your default Markdown app.</source>
        <translation>이제 Quillory가 기본 마크다운 앱입니다.</translation>
    </message>
    <message>
        <source>Quillory could not be made your default Markdown app.</source>
        <translation>Quillory를 기본 마크다운 앱으로 설정하지 못했습니다.</translation>
    </message>
    <message>
        <source>The application entry could not be saved in “%1”: %2.</source>
        <translation>“%1”에 앱 항목을 저장하지 못했습니다: %2.</translation>
    </message>
    <message>
        <source>The command “%1” could not be run: %2.</source>
        <translation>“%1” 명령을 실행하지 못했습니다: %2.</translation>
    </message>
    <message>
        <source>The command “%1” failed with exit code %2.</source>
        <translation>“%1” 명령이 종료 코드 %2(으)로 실패했습니다.</translation>
    </message>
    <message>
        <source>The command “%1” did not finish.</source>
        <translation>“%1” 명령이 끝나지 않았습니다.</translation>
    </message>
    <message>
        <source>The document “%1” could not be opened.</source>
        <translation>“%1” 문서를 열 수 없습니다.</translation>
    </message>
    <message>
        <source>%1 matches</source>
        <translation>%1개 일치</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%2개 중 %1</translation>
    </message>
    <message>
        <source>1 match</source>
        <translation>1개 일치</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>일치 항목 없음</translation>
    </message>
    <message>
        <source>A fast, keyboard-first Markdown editor.</source>
        <translation>키보드 중심의 빠른 마크다운 편집기.</translation>
    </message>
    <message>
        <source>Free software under the GNU General Public License, version 3 or later.</source>
        <translation>GNU General Public License 버전 3 이상에 따르는 자유 소프트웨어.</translation>
    </message>
    <message>
        <source>All</source>
        <translation>모두</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>모든 파일 (*)</translation>
    </message>
    <message>
        <source>Close the find bar</source>
        <translation>찾기 막대 닫기</translation>
    </message>
    <message>
        <source>Command Palette</source>
        <translation>명령 팔레트</translation>
    </message>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>키보드 단축키</translation>
    </message>
    <message>
        <source>Insert Block</source>
        <translation>블록 삽입</translation>
    </message>
    <message>
        <source>Do you want to revert to the most recently saved version of the document “%1”?</source>
        <translation>“%1” 문서를 가장 최근에 저장된 버전으로 되돌리겠습니까?</translation>
    </message>
    <message>
        <source>Do you want to save the changes made to the document “%1”?</source>
        <translation>“%1” 문서의 변경 사항을 저장하겠습니까?</translation>
    </message>
    <message>
        <source>Your changes will be lost if you don’t save them.</source>
        <translation>저장하지 않으면 변경 사항이 사라집니다.</translation>
    </message>
    <message>
        <source>Your current changes will be lost.</source>
        <translation>현재 변경 사항이 사라집니다.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>Don’t Save</source>
        <translation>저장 안 함</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
    <message>
        <source>Revert</source>
        <translation>되돌리기</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>다른 이름으로 저장</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>찾기</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>바꾸기</translation>
    </message>
    <message>
        <source>Replace All</source>
        <translation>모두 바꾸기</translation>
    </message>
    <message>
        <source>Match Case</source>
        <translation>대소문자 구분</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>다음</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>이전</translation>
    </message>
    <message>
        <source>It is a folder, not a file.</source>
        <translation>파일이 아니라 폴더입니다.</translation>
    </message>
    <message>
        <source>Markdown (*.md *.markdown *.mdown *.mkd *.mkdn *.txt)</source>
        <translation>마크다운 (*.md *.markdown *.mdown *.mkd *.mkdn *.txt)</translation>
    </message>
    <message>
        <source>Markdown (*.md *.markdown)</source>
        <translation>마크다운 (*.md *.markdown)</translation>
    </message>
    <message>
        <source>Markdown and text (*.md *.markdown *.mdown *.mkd *.mkdn *.txt)</source>
        <translation>마크다운 및 텍스트 (*.md *.markdown *.mdown *.mkd *.mkdn *.txt)</translation>
    </message>
    <message>
        <source>Markdown source</source>
        <translation>마크다운 원본</translation>
    </message>
    <message>
        <source>No Guesses Found</source>
        <translation>추천 단어 없음</translation>
    </message>
    <message>
        <source>The document “%1” could not be reverted.</source>
        <translation>“%1” 문서를 되돌릴 수 없습니다.</translation>
    </message>
    <message>
        <source>The document “%1” could not be saved as “%2”.</source>
        <translation>“%1” 문서를 “%2”(으)로 저장할 수 없습니다.</translation>
    </message>
    <message>
        <source>The file is not UTF-8 text, or it holds a NUL character.</source>
        <translation>파일이 UTF-8 텍스트가 아니거나 NUL 문자가 들어 있습니다.</translation>
    </message>
    <message>
        <source>The preview is not available: its module could not be loaded.</source>
        <translation>미리보기를 사용할 수 없습니다: 미리보기 모듈을 불러오지 못했습니다.</translation>
    </message>
    <message>
        <source>Untitled %1</source>
        <translation>제목 없음 %1</translation>
    </message>
    <message>
        <source>“%1” is open in another tab. Close that tab, or choose another name.</source>
        <translation>“%1”이(가) 다른 탭에 열려 있습니다. 그 탭을 닫거나 다른 이름을 고르십시오.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>폴더 열기</translation>
    </message>
    <message>
        <source>Copy Link Address</source>
        <translation>링크 주소 복사</translation>
    </message>
    <message>
        <source>Copy Image</source>
        <translation>이미지 복사</translation>
    </message>
    <message>
        <source>The PDF could not be saved.</source>
        <translation>PDF를 저장할 수 없습니다.</translation>
    </message>
    <message>
        <source>“%1” could not be written. Check that its folder exists and that you may write to it.</source>
        <translation>“%1”을(를) 쓸 수 없습니다. 폴더가 있는지, 그 폴더에 쓸 수 있는지 확인하십시오.</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>폴더</translation>
    </message>
    <message>
        <source>Indexing…</source>
        <translation>색인하는 중…</translation>
    </message>
    <message numerus="yes">
        <source>%ld documents</source>
        <translation>
            <numerusform>문서 %n개</numerusform>
        </translation>
    </message>
    <message>
        <source>Empty folder</source>
        <translation>빈 폴더</translation>
    </message>
    <message>
        <source>Folder unavailable</source>
        <translation>폴더를 사용할 수 없음</translation>
    </message>
    <message>
        <source>Quick Open</source>
        <translation>빠른 열기</translation>
    </message>
    <message>
        <source>Go to Heading</source>
        <translation>제목으로 이동</translation>
    </message>
    <message>
        <source>Go to Line</source>
        <translation>줄로 이동</translation>
    </message>
    <message>
        <source>Find in Folder</source>
        <translation>폴더에서 찾기</translation>
    </message>
    <message>
        <source>Search commands…</source>
        <translation>명령 검색…</translation>
    </message>
    <message>
        <source>Search actions or shortcuts…</source>
        <translation>동작 또는 단축키 검색…</translation>
    </message>
    <message>
        <source>File name, path, @heading, :line or &gt;command…</source>
        <translation>파일 이름, 경로, @제목, :줄 또는 &gt;명령…</translation>
    </message>
    <message>
        <source>Search headings…</source>
        <translation>제목 검색…</translation>
    </message>
    <message>
        <source>Enter a line number…</source>
        <translation>줄 번호 입력…</translation>
    </message>
    <message>
        <source>Search text in this folder…</source>
        <translation>이 폴더에서 텍스트 검색…</translation>
    </message>
    <message>
        <source>↑ ↓  Navigate      %1  Run      Esc  Close</source>
        <translation>↑ ↓  이동      %1  실행      Esc  닫기</translation>
    </message>
    <message>
        <source>↑ ↓  Explore      %1  Run      Esc  Close</source>
        <translation>↑ ↓  살펴보기      %1  실행      Esc  닫기</translation>
    </message>
    <message>
        <source>%1  Switch</source>
        <translation>%1  전환</translation>
    </message>
    <message>
        <source>Click a key to look up a command</source>
        <translation>키를 클릭해 명령 찾기</translation>
    </message>
    <message>
        <source>Editing keymap</source>
        <translation>편집 키맵</translation>
    </message>
    <message>
        <source>Try a shortcut</source>
        <translation>단축키 눌러 보기</translation>
    </message>
    <message>
        <source>Press keys…</source>
        <translation>키를 누르세요…</translation>
    </message>
    <message>
        <source>Press a shortcut to look up its command without running it.</source>
        <translation>단축키를 누르면 실행하지 않고 해당 명령을 찾습니다.</translation>
    </message>
    <message>
        <source>Expanded</source>
        <translation>펼쳐짐</translation>
    </message>
    <message>
        <source>Collapsed</source>
        <translation>접힘</translation>
    </message>
    <message>
        <source>No results</source>
        <translation>결과 없음</translation>
    </message>
    <message>
        <source>No matching headings</source>
        <translation>일치하는 제목 없음</translation>
    </message>
    <message>
        <source>Line not found</source>
        <translation>줄을 찾을 수 없음</translation>
    </message>
    <message>
        <source>Line %ld</source>
        <translation>%ld번째 줄</translation>
    </message>
    <message>
        <source>Searching…</source>
        <translation>검색 중…</translation>
    </message>
    <message>
        <source>No command uses these keys</source>
        <translation>이 키를 쓰는 명령이 없습니다</translation>
    </message>
    <message>
        <source>“%1” was changed by another program.</source>
        <translation>“%1”이(가) 다른 프로그램에서 변경되었습니다.</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>다시 불러오기</translation>
    </message>
    <message>
        <source>Keep My Version</source>
        <translation>내 버전 유지</translation>
    </message>
    <message>
        <source>“%1” was changed by another program since you opened it.</source>
        <translation>“%1”을(를) 연 뒤에 다른 프로그램이 이 파일을 변경했습니다.</translation>
    </message>
    <message>
        <source>Overwrite replaces that version with yours. Revert shows that version instead; Undo brings yours back.</source>
        <translation>덮어쓰기는 그 버전을 내 버전으로 바꿉니다. 되돌리기는 그 버전을 보여 주며, 실행 취소하면 내 버전이 돌아옵니다.</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>덮어쓰기</translation>
    </message>
    <message>
        <source>moved or deleted</source>
        <translation>이동되었거나 삭제됨</translation>
    </message>
    <message>
        <source>The document “%1” could not be reloaded.</source>
        <translation>“%1” 문서를 다시 불러올 수 없습니다.</translation>
    </message>
    <message>
        <source>Reading “%1”…</source>
        <translation>“%1” 읽는 중…</translation>
    </message>
    <message>
        <source>Opening “%1”…</source>
        <translation>“%1” 여는 중…</translation>
    </message>
    <message>
        <source>Quillory recovered unsaved changes to “%1” after it quit unexpectedly.</source>
        <translation>Quillory가 예기치 않게 종료된 뒤 “%1”의 저장되지 않은 변경 사항을 복구했습니다.</translation>
    </message>
    <message>
        <source>Show Saved Version</source>
        <translation>저장된 버전 보기</translation>
    </message>
    <message>
        <source>%1 (saved version)</source>
        <translation>%1 (저장된 버전)</translation>
    </message>
    <message>
        <source>The saved version of “%1” could not be opened.</source>
        <translation>“%1”의 저장된 버전을 열 수 없습니다.</translation>
    </message>
    <message>
        <source>The name of the file is not valid UTF-8.</source>
        <translation>파일 이름이 올바른 UTF-8이 아닙니다.</translation>
    </message>
    <message>
        <source>It is a named pipe, not a file.</source>
        <translation>파일이 아니라 이름 있는 파이프입니다.</translation>
    </message>
    <message>
        <source>It is a character device, not a file.</source>
        <translation>파일이 아니라 문자 장치입니다.</translation>
    </message>
    <message>
        <source>It is a block device, not a file.</source>
        <translation>파일이 아니라 블록 장치입니다.</translation>
    </message>
    <message>
        <source>It is a socket, not a file.</source>
        <translation>파일이 아니라 소켓입니다.</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>일반 파일이 아닙니다.</translation>
    </message>
    <message>
        <source>The file is larger than %1 MB, the largest file Quillory opens.</source>
        <translation>파일이 %1 MB보다 큽니다. Quillory는 이보다 큰 파일을 열지 않습니다.</translation>
    </message>
    <message>
        <source>The old text is kept in “%1”.</source>
        <translation>이전 텍스트는 “%1”에 보관되어 있습니다.</translation>
    </message>
    <message>
        <source>The file has to be written in place, and Quillory cannot keep a record to finish or undo the save after a crash: %1</source>
        <translation>이 파일은 제자리에 써야 하는데, 충돌 뒤에 저장을 마치거나 되돌릴 기록을 Quillory가 남길 수 없습니다: %1</translation>
    </message>
    <message>
        <source>the recovery folder cannot be used</source>
        <translation>복구 폴더를 쓸 수 없습니다</translation>
    </message>
    <message>
        <source>Unsaved changes to “%1” cannot be kept for recovery: %2</source>
        <translation>“%1”의 저장하지 않은 변경 사항을 복구용으로 보관할 수 없습니다: %2</translation>
    </message>
    <message>
        <source>%1 is not a folder of this user’s.</source>
        <translation>%1은(는) 이 사용자의 폴더가 아닙니다.</translation>
    </message>
</context>
<context>
    <name>Keycaps</name>
    <message>
        <source>Bold</source>
        <translation>굵게</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>기울임</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>코드</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>링크</translation>
    </message>
    <message>
        <source>Block</source>
        <translation>블록</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>줄</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>다음</translation>
    </message>
    <message>
        <source>All</source>
        <translation>모두</translation>
    </message>
    <message>
        <source>Dup.</source>
        <translation>복제</translation>
    </message>
    <message>
        <source>Join</source>
        <translation>합치기</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Out</source>
        <translation>내어</translation>
    </message>
    <message>
        <source>In</source>
        <translation>들여</translation>
    </message>
    <message>
        <source>Above</source>
        <translation>위 줄</translation>
    </message>
    <message>
        <source>Below</source>
        <translation>아래 줄</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>찾기</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>바꾸기</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>Cmds</source>
        <translation>명령</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>할 일</translation>
    </message>
    <message>
        <source>List</source>
        <translation>목록</translation>
    </message>
    <message>
        <source>1. 2.</source>
        <translation>1. 2.</translation>
    </message>
    <message>
        <source>Quote</source>
        <translation>인용</translation>
    </message>
    <message>
        <source>Math</source>
        <translation>수식</translation>
    </message>
    <message>
        <source>Strike</source>
        <translation>취소선</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>이미지</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>위로</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>아래로</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>도움말</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>재실행</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>편집</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>분할</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>읽기</translation>
    </message>
</context>
</TS>
